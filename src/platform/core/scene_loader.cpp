/*
 * Turns JSON scene and prefab files into game objects in three passes. expand() replaces prefab
 * instances by copies of the prefab's definition, build() creates objects and configures
 * components from the plain result, and resolve() connects references and handlers. resolve() must
 * come last, since a reference may name an object built later. A Build carries the objects and
 * open references of one run, while budget_ limits what that run may copy. Parsed prefabs stay in
 * prefabCache_, and problems in the files are thrown as SceneError with the place where they were
 * found.
 */
#include "platform/core/scene_loader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/json_read.h"
#include "platform/core/registry.h"

namespace engine {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {
// Stops a prefab that contains itself: depth starts at 0 and grows by one with each prefab
// entered, so 16 nested prefabs pass and the 17th throws.
constexpr int kMaxPrefabDepth = 16;
// Far deeper than any page or HUD needs; building and tearing down recurse over the tree.
constexpr int kMaxObjectDepth = 64;
// What prefab instances may copy into one build: fifty times the biggest shipped scene, and far
// short of what prefabs that multiply each other would make.
constexpr size_t kMaxPrefabValues = 1'000'000;
// A thousand times the biggest shipped scene; reading more would only fill memory.
constexpr uintmax_t kMaxFileBytes = 64 << 20;
constexpr size_t kNameExcerpt = 40;
constexpr size_t kPathExcerpt = 200;
constexpr const char* kFileKey = "__file";  // where an expanded object came from

// What build() accepts once expand() is done; `prefab` and `overrides` belong to instances and
// must be gone by then.
const std::set<std::string, std::less<>> kObjectKeys = {
    "name",     "tag",   "layer",      "active",   "position",
    "rotation", "scale", "components", "children", kFileKey};
const std::set<std::string, std::less<>> kInstanceKeys = {
    "prefab",   "name",  "tag",      "layer",      "active",    "position",
    "rotation", "scale", "children", "components", "overrides", kFileKey};
// There is no `children` here: an override changes objects that are already there, while new ones
// come from the instance's own `children`.
const std::set<std::string, std::less<>> kOverrideKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components"};

std::string objectWhere(const std::string& file, const std::string& path) {
    return file + ": object '" + excerpt(path, kPathExcerpt) + "'";
}

// Null for a missing key, a value that is no string or a def that is no object, so unchecked JSON
// can be probed. The result points into def and is good only while that field stays untouched.
const std::string* stringField(const json& def, const char* key) {
    if (!def.is_object()) return nullptr;
    auto it = def.find(key);
    return it != def.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

// A definition's name as messages show it.
std::string shownName(const json& def, const char* orKey = nullptr) {
    const std::string* n = stringField(def, "name");
    if (!n && orKey) n = stringField(def, orKey);
    return n ? excerpt(*n, kNameExcerpt) : "?";
}

// A name must be reachable by a path of names ("videoBg/okBtn/Label").
const char* nameProblem(const std::string& name) {
    if (name.empty()) return "a name must not be empty";
    // Paths are split at '/', so a name holding one could never be matched.
    if (name.find('/') != std::string::npos) return "a name must not contain '/'";
    if (name.find('\0') != std::string::npos) return "a name must not contain a NUL byte";
    return nullptr;
}

// Follows a path through the `children` arrays, taking the first child of the right name at each
// step. "a/b" finds a, then b among the children of a; an empty path gives def itself, and a step
// without a match gives null.
json* findChildDef(json& def, std::string_view path) {
    json* cur = &def;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        json* next = nullptr;
        auto kids = cur->find("children");
        if (kids != cur->end() && kids->is_array())
            for (auto& c : *kids)
                if (const std::string* n = stringField(c, "name"); n && *n == part) {
                    next = &c;
                    break;
                }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur;
}

// Marks a subtree with the file it was written in. Marks already there are kept, so objects that
// came from a nested prefab go on naming that prefab's file in errors.
void tagFile(json& def, const std::string& file) {
    if (!def.is_object()) return;
    if (!def.contains(kFileKey)) def[kFileKey] = file;
    auto kids = def.find("children");
    if (kids != def.end() && kids->is_array())
        for (auto& c : *kids)
            tagFile(c, file);
}

// Counts a value and everything nested in it: {"a": [1, 2]} gives 4, for the object, the array and
// two numbers. A work list instead of recursion keeps deep nesting off the call stack.
size_t countValues(const json& value) {
    size_t n = 0;
    std::vector<const json*> todo{&value};
    while (!todo.empty()) {
        const json* v = todo.back();
        todo.pop_back();
        ++n;
        if (v->is_structured())
            for (const auto& e : *v)
                todo.push_back(&e);
    }
    return n;
}

// The file's own text may not claim to come from elsewhere.
void rejectReservedKey(const json& doc, const std::string& file) {
    // A mark in the text would be kept by tagFile() and shown by build() as the object's file. The
    // walk covers the whole document, component settings included.
    std::vector<const json*> todo{&doc};
    while (!todo.empty()) {
        const json* v = todo.back();
        todo.pop_back();
        if (v->is_object() && v->contains(kFileKey))
            throw SceneError(file + ": the field '" + kFileKey + "' is reserved");
        if (v->is_structured())
            for (const auto& e : *v)
                todo.push_back(&e);
    }
}

// The field must be present, as at() throws a JSON error rather than a SceneError for a missing
// key; callers test contains() first.
template <class T>
T read(const json& def, const char* key, const std::string& where) {
    T out{};
    if (!ConfigValue<T>::from(def.at(key), out))
        throw SceneError(where + " field '" + key + "': expected " + ConfigValue<T>::name() +
                         ", got " + jsonExcerpt(def.at(key)));
    return out;
}
}  // namespace

// `via` gathers the prefabs passed through on the way, so the text can read "a.json: object
// 'hud/ok' (prefab button)".
std::string SceneLoader::Site::text() const {
    return objectWhere(file, path) + excerpt(via, kPathExcerpt);
}

SceneLoader::Site SceneLoader::Site::child(const json& def) const {
    return {file, path + "/" + shownName(def), via};
}

SceneLoader::SceneLoader(Engine& engine, fs::path dataDir)
    : engine_(engine), dir_(std::move(dataDir)) {}

bool SceneLoader::sceneExists(std::string_view name) const {
    // Only a bare file name passes: a '/' or ".." could lead out of the scenes directory, and a
    // NUL would end the name early where the system reads it as a C string.
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find("..") != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    return fs::is_regular_file(dir_ / "scenes" / (std::string(name) + ".json"));
}

bool SceneLoader::prefabExists(std::string_view resource) const {
    try {
        // prefabPath() throws on a malformed name; for this question that only means there is no
        // such prefab.
        return fs::is_regular_file(prefabPath(resource, ""));
    } catch (const SceneError&) {
        return false;
    }
}

// Lists names as paths relative to dir without their extension: ui/button.json becomes
// "ui/button". They are sorted because directory order is unspecified, and a missing directory
// gives an empty list.
static std::vector<std::string> listJson(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    for (auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), dir).replace_extension().generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> SceneLoader::sceneNames() const {
    return listJson(dir_ / "scenes");
}
std::vector<std::string> SceneLoader::prefabNames() const {
    return listJson(dir_ / "prefabs");
}

json readDataFile(const fs::path& file) {
    // The size is tested before the file is opened, so one that is too big is turned down unread.
    // If the size cannot be found, both this test and the reserve are skipped and the open below
    // decides.
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (!ec && size > kMaxFileBytes)
        throw SceneError(file.string() + ": " + std::to_string(size) + " bytes; a data file has " +
                         "at most " + std::to_string(kMaxFileBytes));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(file.string() + ": cannot be read");
    // In pieces, not a character at a time: a start reads a few hundred kilobytes of these.
    std::string text;
    if (!ec) text.reserve(size);
    char piece[1 << 16];
    while (auto n = in.rdbuf()->sgetn(piece, sizeof piece))
        text.append(piece, size_t(n));
    try {
        return parseJson(text);
    } catch (const JsonError& e) {
        throw SceneError(file.string() + ": not valid JSON: " + e.what());
    }
}

json SceneLoader::readJson(const fs::path& file) const {
    json doc = readDataFile(file);
    rejectReservedKey(doc, file.string());
    return doc;
}

fs::path SceneLoader::prefabPath(std::string_view resource, const std::string& where) const {
    // A leading '/' is refused because the path operator/ drops its left side when the right one
    // is absolute. "ui/button" gives prefabs/ui/button.json.
    bool ok = !resource.empty() && resource.front() != '/' &&
              resource.find("..") == std::string_view::npos &&
              std::all_of(resource.begin(), resource.end(), [](char c) {
                  // isalnum is undefined for negative values, which a plain char may hold for
                  // bytes beyond ASCII, hence the cast.
                  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                         c == ' ' || c == '/' || c == '.';
              });
    if (!ok) throw SceneError(where + "bad resource name \"" + excerpt(resource) + "\"");
    return dir_ / "prefabs" / (std::string(resource) + ".json");
}

// Reads a prefab's file on the first request and serves the cache after that. The cached
// definition stays unexpanded, with nested instances as written, and callers work on copies of it.
// A failed load throws before the emplace, so nothing half-read is kept.
const SceneLoader::Prefab& SceneLoader::prefab(std::string_view resource,
                                               const std::string& where) {
    auto it = prefabCache_.find(resource);
    if (it != prefabCache_.end()) return it->second;
    fs::path file = prefabPath(resource, where);
    if (!fs::is_regular_file(file))
        throw SceneError(where + "unknown prefab \"" + std::string(resource) + "\" (no " +
                         file.string() + ")");
    json def = readJson(file);
    if (!def.is_object()) throw SceneError(file.string() + ": a prefab file holds one object");
    tagFile(def, file.string());
    // Counted once after tagging, so the number includes the file marks that each copy carries
    // too.
    size_t values = countValues(def);
    return prefabCache_.emplace(std::string(resource), Prefab{std::move(def), values})
        .first->second;
}

// Turns def, in place, into a plain object: every prefab instance in its tree is replaced by
// the prefab's objects with the instance's settings applied, so the builder sees plain objects
// only. Nothing is copied but the prefabs, so the cost follows what is built.
void SceneLoader::expand(json& def, const Site& at, int prefabDepth, int level) {
    if (prefabDepth > kMaxPrefabDepth)
        throw SceneError(at.text() + ": prefabs nested too deep (a cycle?)");
    // Roots start at level 1, so 64 levels pass. This bounds the recursion here and in build(),
    // which sees the same tree.
    if (level > kMaxObjectDepth)
        throw SceneError(at.text() + ": objects nested deeper than " +
                         std::to_string(kMaxObjectDepth) + " levels");
    if (!def.is_object())
        throw SceneError(at.text() + ": an object must be a JSON object, got " + jsonExcerpt(def));
    auto kids = def.find("children");
    if (kids != def.end() && !kids->is_array())
        throw SceneError(at.text() + ": field 'children': expected an array");
    // Null for an object written in a scene file, since readJson() refuses marks in the text;
    // build() then names the scene file instead.
    const std::string* file = stringField(def, kFileKey);
    if (!def.contains("prefab")) {
        if (kids == def.end()) return;
        for (auto& c : *kids) {
            expand(c, at.child(c), prefabDepth, level + 1);
            if (file && !c.contains(kFileKey)) c[kFileKey] = *file;
        }
        return;
    }
    // Only known fields are carried over to the result, so a misspelt one would otherwise vanish
    // without a word.
    for (auto& [k, v] : def.items())
        if (!kInstanceKeys.count(k))
            throw SceneError(at.text() + ": prefab instance: unknown field '" + excerpt(k) + "'");
    const std::string* res = stringField(def, "prefab");
    if (!res) throw SceneError(at.text() + ": field 'prefab': expected a string");
    const Prefab& p = prefab(*res, at.text() + ": ");
    // Tested before the copy is made, and shared by the whole run. Depth limits alone would not
    // do: if each prefab holds ten instances of the next, the sixth level already has a million
    // copies.
    if (p.values > budget_)
        throw SceneError(at.text() + ": prefab instances would copy more than " +
                         std::to_string(kMaxPrefabValues) +
                         " values (do prefabs multiply each other?)");
    budget_ -= p.values;
    // p is not used after this copy, as the nested expand() may add entries to the cache.
    json out = p.def;
    Site inner = at;
    inner.via += " (prefab " + excerpt(*res, kNameExcerpt) + ")";
    // The prefab's root may be an instance itself, so the copy is made plain before this
    // instance's settings go on top. The level stays the same because the prefab's root takes the
    // instance's place and adds no depth.
    expand(out, inner, prefabDepth + 1, level);
    // Each field given replaces the prefab's value whole. Moving out of def is fine because def is
    // overwritten at the end, and `res` and `file` point at fields that are not moved.
    for (const char* k : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
        if (auto it = def.find(k); it != def.end()) out[k] = std::move(*it);
    if (auto comps = def.find("components"); comps != def.end()) {
        // An instance may add components to the prefab's root (a world's runner).
        if (!comps->is_array())
            throw SceneError(at.text() + ": field 'components': expected an array");
        // If the prefab has no components, operator[] creates a null there, which push_back turns
        // into an array.
        for (auto& c : *comps)
            out["components"].push_back(std::move(c));
    }
    if (kids != def.end()) {
        for (auto& c : *kids) {
            expand(c, at.child(c), prefabDepth, level + 1);
            // The child belongs to the file that holds the instance, not to the prefab it is being
            // added to.
            if (file) tagFile(c, *file);
            out["children"].push_back(std::move(c));
        }
    }
    // Overrides come last, so their paths also reach children the instance has added, and one with
    // an empty path wins over the fields set above.
    if (auto ov = def.find("overrides"); ov != def.end()) applyOverrides(out, *ov, at, *res);
    def = std::move(out);
}

// Each key is a path below the prefab's root and each value a patch: {"okBtn/Label": {"active":
// false}} switches off that one object. Plain fields are replaced, while components are picked by
// type, the first match counting, and have their settings merged. A path or type that matches
// nothing is an error, so overrides cannot go stale unnoticed when a prefab changes.
void SceneLoader::applyOverrides(json& out, const json& overrides, const Site& at,
                                 const std::string& resource) {
    if (!overrides.is_object())
        throw SceneError(at.text() + ": field 'overrides': expected an object");
    for (auto& [path, patch] : overrides.items()) {
        std::string w = at.text() + ": override '" + excerpt(path) + "'";
        json* target = path.empty() ? &out : findChildDef(out, path);
        if (!target) throw SceneError(w + ": no such object in prefab " + excerpt(resource));
        if (!patch.is_object()) throw SceneError(w + ": expected an object");
        for (auto& [k, v] : patch.items()) {
            if (!kOverrideKeys.count(k))
                throw SceneError(w + ": unknown field '" + excerpt(k) + "'");
            if (k != "components") {
                (*target)[k] = v;
                continue;
            }
            if (!v.is_object()) throw SceneError(w + ": field 'components': expected an object");
            for (auto& [type, settings] : v.items()) {
                json* comp = nullptr;
                auto comps = target->find("components");
                if (comps != target->end() && comps->is_array())
                    for (auto& c : *comps)
                        if (const std::string* t = stringField(c, "type"); t && *t == type) {
                            comp = &c;
                            break;
                        }
                if (!comp)
                    throw SceneError(w + ": the object has no component '" + excerpt(type) + "'");
                // A merge patch keeps what it does not mention: {"speed": 5} on {"type": "T",
                // "speed": 2, "loop": true} changes the speed alone. Nested objects merge
                // likewise, arrays are replaced whole, and a null removes its key.
                comp->merge_patch(settings);
            }
        }
    }
}

// Creates one object and then its children, so b.objects lists parents before their children. It
// uses def up, since component settings are moved out of it. `path` is the parent's path as
// messages show it and is not used for a root.
GameObject* SceneLoader::build(json& def, GameObject* parent, const std::string& path,
                               const std::string& sceneFile, Build& b) {
    const std::string* tagged = stringField(def, kFileKey);
    const std::string& file = tagged ? *tagged : sceneFile;
    std::string prefix = parent ? path + "/" : "";
    auto nameIt = def.find("name");
    if (nameIt == def.end())
        throw SceneError(objectWhere(file, prefix + "?") + " field 'name': missing required field");
    if (!nameIt->is_string())
        throw SceneError(objectWhere(file, prefix + "?") +
                         " field 'name': expected a string, got " + jsonExcerpt(*nameIt));
    std::string name = nameIt->get<std::string>();
    std::string here = prefix + excerpt(name, kNameExcerpt);
    std::string where = objectWhere(file, here);
    if (const char* problem = nameProblem(name))
        throw SceneError(where + " field 'name': " + problem);
    for (auto& [k, v] : def.items())
        if (!kObjectKeys.count(k)) throw SceneError(where + ": unknown field '" + excerpt(k) + "'");

    auto owned = std::make_unique<GameObject>(engine_, name);
    GameObject* obj = owned.get();
    if (parent) {
        // These links are plain pointers; ownership goes to b.objects below. As setParent() is not
        // called, the hierarchy version must be raised by hand, or targets found by path would
        // pass as still current.
        owned->parent_ = parent;
        parent->children_.push_back(obj);
        GameObject::hierarchyChanged();
    }
    b.objects.push_back(std::move(owned));

    if (def.contains("tag")) obj->setTag(read<std::string>(def, "tag", where));
    if (def.contains("layer")) {
        auto layer = read<std::string>(def, "layer", where);
        int i = engine_.layerIndex(layer);
        if (i < 0)
            throw SceneError(where + " field 'layer': unknown layer \"" + excerpt(layer) + "\"");
        obj->setLayer(i);
    }
    // Only the flag is set: setActive() would fire callbacks while the object is still without
    // components and resolved references.
    if (def.contains("active")) obj->activeSelf_ = read<bool>(def, "active", where);
    auto& tr = obj->transform();
    if (def.contains("position")) tr.setLocalPosition(read<Vec3>(def, "position", where));
    if (def.contains("rotation")) tr.setLocalEulerAngles(read<Vec3>(def, "rotation", where));
    if (def.contains("scale")) tr.setLocalScale(read<Vec3>(def, "scale", where));

    if (auto comps = def.find("components"); comps != def.end()) {
        if (!comps->is_array()) throw SceneError(where + " field 'components': expected an array");
        for (auto& cdef : *comps) {
            const std::string* typeName = stringField(cdef, "type");
            if (!typeName)
                throw SceneError(where + " field 'components': each component needs a \"type\"");
            // A copy, because typeName points into cdef, which is moved from below.
            std::string type = *typeName;
            const ComponentType* t = Registry::instance().find(type);
            if (!t) throw SceneError(where + ": unknown component type '" + excerpt(type) + "'");
            std::string cwhere = where + " component '" + type + "'";
            std::unique_ptr<Component> c = t->make();
            Component& comp = obj->addComponent(std::move(c));
            // The loader handles `type` and `enabled` itself and takes them out. Whatever
            // configure() then leaves unread is reported as an unknown field.
            json settings = std::move(cdef);
            settings.erase("type");
            if (settings.contains("enabled")) {
                if (!settings["enabled"].is_boolean())
                    throw SceneError(cwhere + " field 'enabled': expected true or false");
                comp.setEnabled(settings["enabled"].get<bool>());
                settings.erase("enabled");
            }
            // References go to b.pending instead of being looked up now, as their targets may not
            // be built yet.
            Config cfg(settings, cwhere, *obj, b.pending);
            try {
                comp.configure(cfg);
            } catch (const SceneError&) {
                // Passed on as it is, so that the handler below does not put the place in front of
                // it again.
                throw;
            } catch (const std::exception& e) {
                throw SceneError(cwhere + ": " + excerpt(e.what(), kPathExcerpt));
            }
            auto unused = cfg.unusedKeys();
            if (!unused.empty())
                throw SceneError(cwhere + ": unknown field '" + excerpt(unused.front()) + "'");
        }
    }
    if (auto kids = def.find("children"); kids != def.end())
        for (auto& c : *kids)
            build(c, obj, here, sceneFile, b);
    return obj;
}

// The form of the path decides the search: relative to p.context, a full path from a root, or a
// bare name. The last two try the objects of this build before those already in the engine. On
// failure the result is null and `why` holds the reason.
GameObject* SceneLoader::lookup(Build& b, const PendingRef& p, std::string& why) {
    const std::string& path = p.path;
    // A scene may point outside itself only to objects under a persistent root, which survive
    // scene loads; a prefab build has no such limit.
    auto allowed = [&](GameObject* o) { return !b.scene || o->root()->persistent(); };
    // Relative: "./a/b", "../a", ".", "..".
    if (path == "." || path == ".." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0) {
        GameObject* cur = p.context;
        std::string_view rest = path;
        // "../a/b" goes to the parent, then to its child a, then to b. Going above a root makes
        // cur null, which ends the loop and fails the lookup.
        while (cur && !rest.empty()) {
            size_t slash = rest.find('/');
            std::string_view part = rest.substr(0, slash);
            if (part == "..")
                cur = cur->parent();
            else if (part != ".")
                cur = cur->child(part);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        }
        if (!cur) why = "no object at relative path \"" + excerpt(path) + "\"";
        return cur;
    }
    if (path.find('/') != std::string::npos) {
        size_t slash = path.find('/');
        std::string head = path.substr(0, slash);
        // For "hud/okBtn/Label" the roots named "hud" are asked for "okBtn/Label". A root without
        // that child does not end the search, since several may share a name.
        for (auto& o : b.objects)
            if (!o->parent() && o->name() == head)
                if (auto* c = o->child(path.substr(slash + 1))) return c;
        if (auto* w = engine_.findPath(path); w && allowed(w)) return w;
        why = "no object at path \"" + excerpt(path) + "\"";
        return nullptr;
    }
    GameObject* found = nullptr;
    int count = 0;
    for (auto& o : b.objects)
        if (o->name() == path) {
            if (!found) found = o.get();
            ++count;
        }
    // A bare name matches at any depth, so two hits are refused rather than letting file order
    // choose.
    if (count > 1) {
        why = "the name \"" + excerpt(path) + "\" is not unique (" + std::to_string(count) +
              " objects); use its full path";
        return nullptr;
    }
    if (found) return found;
    // Objects awaiting destruction are passed over, as a reference to one would soon point at
    // nothing.
    for (auto& o : engine_.objects())
        if (o->name() == path && allowed(o.get()) && !o->destroyRequested()) return o.get();
    why = "no object named \"" + excerpt(path) + "\"";
    return nullptr;
}

// Runs once all objects of the build exist. A pending entry is either a plain reference, handed
// over through assign(), or a binding, which also needs a component of the target with the named
// handler.
void SceneLoader::resolve(Build& b) {
    for (auto& p : b.pending) {
        if (p.path.empty()) {
            if (p.required) throw SceneError(p.where + ": missing object reference");
            continue;
        }
        std::string why;
        GameObject* target = lookup(b, p, why);
        if (!target) {
            // An optional plain reference may stay unset, but a binding that names a target must
            // find it.
            if (p.required || p.binding) throw SceneError(p.where + ": " + why);
            continue;
        }
        if (!p.binding) {
            p.assign(target);
            continue;
        }
        // Collects the registered component names passed on the way, for the error below.
        std::string seen;
        for (auto& c : target->components()) {
            const ComponentType* t = Registry::instance().of(*c);
            if (!t) continue;
            seen += (seen.empty() ? "" : ", ") + t->name;
            // With no component type given, the first component in order that has the handler is
            // taken.
            if (!p.componentType.empty() && t->name != p.componentType) continue;
            if (const HandlerInfo* h = t->handler(p.handler)) {
                p.binding->target = target;
                p.binding->component = c.get();
                p.binding->handler = h;
                break;
            }
        }
        // This test relies on the binding arriving with a null handler, which the loop replaces
        // only on a match.
        if (!p.binding->handler)
            throw SceneError(
                p.where + ": unknown handler '" + excerpt(p.handler) + "' on '" +
                excerpt(target->path(), kPathExcerpt) + "'" +
                (p.componentType.empty() ? "" : " component '" + p.componentType + "'") +
                " (its components: " + (seen.empty() ? "none" : seen) + ")");
    }
}

std::vector<std::unique_ptr<GameObject>> SceneLoader::buildScene(const std::string& name) {
    fs::path file = dir_ / "scenes" / (name + ".json");
    if (!sceneExists(name))
        throw SceneError("no scene \"" + excerpt(name) + "\" (no " + excerpt(file.string()) + ")");
    json doc = readJson(file);
    std::string f = file.string();
    auto objects = doc.is_object() ? doc.find("objects") : doc.end();
    if (!doc.is_object() || objects == doc.end() || !objects->is_array())
        throw SceneError(f + ": a scene file is an object with an array \"objects\"");
    for (auto& [k, v] : doc.items())
        if (k != "objects") throw SceneError(f + ": unknown field '" + excerpt(k) + "'");
    Build b;
    b.scene = true;
    // One allowance for all roots of the scene together, set afresh because the previous build has
    // drawn on it.
    budget_ = kMaxPrefabValues;
    for (auto& def : *objects) {
        // An instance may leave out its own name, so messages fall back to the prefab's resource
        // name until it is expanded.
        std::string shown = shownName(def, "prefab");
        expand(def, Site{f, shown, ""}, 0, 1);
        build(def, nullptr, shown, f, b);
    }
    // Waits for the last root, so that roots can refer to each other in either order.
    resolve(b);
    // The caller receives a flat list that owns children as well as roots. If anything throws
    // before this point, b frees what was built.
    return std::move(b.objects);
}

std::vector<std::unique_ptr<GameObject>> SceneLoader::buildPrefab(std::string_view resource) {
    // A copy, since expand() and build() change the definition and the cached one must stay as it
    // was read.
    json def = prefab(resource, "").def;
    const std::string* tagged = stringField(def, kFileKey);
    // Copied out because `tagged` points into def, which expand() may replace.
    std::string f = tagged ? *tagged : std::string(resource);
    Build b;
    b.scene = false;
    budget_ = kMaxPrefabValues;
    std::string shown = shownName(def);
    expand(def, Site{f, shown, ""}, 0, 1);
    build(def, nullptr, shown, f, b);
    resolve(b);
    return std::move(b.objects);
}

// Builds every listed scene and prefab and drops the results, so a check takes the same path as a
// real load. The first throw ends a build, which gives at most one error per file.
std::vector<std::string> SceneLoader::checkAll() {
    std::vector<std::string> errors;
    for (auto& s : sceneNames())
        try {
            buildScene(s);
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    for (auto& p : prefabNames())
        try {
            buildPrefab(p);
        } catch (const std::exception& e) {
            errors.push_back(e.what());
        }
    return errors;
}

}  // namespace engine
