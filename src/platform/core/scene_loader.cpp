#include "platform/core/scene_loader.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace engine {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {
constexpr int kMaxPrefabDepth = 16;
constexpr const char* kFileKey = "__file";  // where an expanded object came from

const std::set<std::string, std::less<>> kObjectKeys = {
    "name",     "tag",   "layer",      "active",   "position",
    "rotation", "scale", "components", "children", kFileKey};
const std::set<std::string, std::less<>> kInstanceKeys = {
    "prefab",   "name",  "tag",      "layer",      "active",    "position",
    "rotation", "scale", "children", "components", "overrides", kFileKey};
const std::set<std::string, std::less<>> kOverrideKeys = {
    "name", "tag", "layer", "active", "position", "rotation", "scale", "components"};

std::string objectWhere(const std::string& file, const std::string& path) {
    return file + ": object '" + path + "'";
}

json* findChildDef(json& def, std::string_view path) {
    json* cur = &def;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        json* next = nullptr;
        if (cur->contains("children"))
            for (auto& c : (*cur)["children"])
                if (c.value("name", "") == part) {
                    next = &c;
                    break;
                }
        if (!next) return nullptr;
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return cur;
}

void tagFile(json& def, const std::string& file) {
    if (!def.is_object()) return;
    if (!def.contains(kFileKey)) def[kFileKey] = file;
    if (def.contains("children") && def["children"].is_array())
        for (auto& c : def["children"])
            tagFile(c, file);
}

template <class T>
T read(const json& def, const char* key, const std::string& where) {
    T out{};
    if (!ConfigValue<T>::from(def.at(key), out))
        throw SceneError(where + " field '" + key + "': expected " + ConfigValue<T>::name() +
                         ", got " + def.at(key).dump());
    return out;
}
}  // namespace

SceneLoader::SceneLoader(Engine& engine, fs::path dataDir)
    : engine_(engine), dir_(std::move(dataDir)) {}

bool SceneLoader::sceneExists(std::string_view name) const {
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return false;
    return fs::is_regular_file(dir_ / "scenes" / (std::string(name) + ".json"));
}

bool SceneLoader::prefabExists(std::string_view resource) const {
    try {
        return fs::is_regular_file(prefabPath(resource, ""));
    } catch (const SceneError&) {
        return false;
    }
}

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

json SceneLoader::readJson(const fs::path& file) const {
    std::ifstream in(file);
    if (!in) throw SceneError(file.string() + ": cannot be read");
    try {
        return json::parse(in);
    } catch (const json::parse_error& e) {
        throw SceneError(file.string() + ": not valid JSON: " + e.what());
    }
}

fs::path SceneLoader::prefabPath(std::string_view resource, const std::string& where) const {
    bool ok = !resource.empty() && resource.front() != '/' &&
              resource.find("..") == std::string_view::npos &&
              std::all_of(resource.begin(), resource.end(), [](char c) {
                  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                         c == ' ' || c == '/' || c == '.';
              });
    if (!ok) throw SceneError(where + "bad resource name \"" + std::string(resource) + "\"");
    return dir_ / "prefabs" / (std::string(resource) + ".json");
}

const json& SceneLoader::prefabDef(std::string_view resource, const std::string& where) {
    auto it = prefabCache_.find(resource);
    if (it != prefabCache_.end()) return it->second;
    fs::path file = prefabPath(resource, where);
    if (!fs::is_regular_file(file))
        throw SceneError(where + "unknown prefab \"" + std::string(resource) + "\" (no " +
                         file.string() + ")");
    json def = readJson(file);
    if (!def.is_object()) throw SceneError(file.string() + ": a prefab file holds one object");
    tagFile(def, file.string());
    return prefabCache_.emplace(std::string(resource), std::move(def)).first->second;
}

// Replaces every prefab instance in the tree by the prefab's objects with the instance's
// settings applied, so the builder sees plain objects only.
json SceneLoader::expand(const json& def, const std::string& where, int depth) {
    if (depth > kMaxPrefabDepth) throw SceneError(where + ": prefabs nested too deep (a cycle?)");
    if (!def.is_object())
        throw SceneError(where + ": an object must be a JSON object, got " + def.dump());
    json out;
    if (def.contains("prefab")) {
        for (auto& [k, v] : def.items())
            if (!kInstanceKeys.count(k))
                throw SceneError(where + ": prefab instance: unknown field '" + k + "'");
        if (!def["prefab"].is_string())
            throw SceneError(where + ": field 'prefab': expected a string");
        std::string res = def["prefab"].get<std::string>();
        out = expand(prefabDef(res, where + ": "), where + " (prefab " + res + ")", depth + 1);
        for (const char* k : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
            if (def.contains(k)) out[k] = def[k];
        if (def.contains("components")) {
            // An instance may add components to the prefab's root (a world's runner).
            if (!def["components"].is_array())
                throw SceneError(where + ": field 'components': expected an array");
            for (auto& c : def["components"])
                out["components"].push_back(c);
        }
        if (def.contains("children")) {
            if (!def["children"].is_array())
                throw SceneError(where + ": field 'children': expected an array");
            for (auto& c : def["children"]) {
                json child = expand(c, where + "/" + c.value("name", std::string("?")), depth);
                if (def.contains(kFileKey)) tagFile(child, def[kFileKey].get<std::string>());
                out["children"].push_back(std::move(child));
            }
        }
        if (def.contains("overrides")) {
            auto& ov = def["overrides"];
            if (!ov.is_object())
                throw SceneError(where + ": field 'overrides': expected an object");
            for (auto& [path, patch] : ov.items()) {
                std::string w = where + ": override '" + path + "'";
                json* target = path.empty() ? &out : findChildDef(out, path);
                if (!target) throw SceneError(w + ": no such object in prefab " + res);
                if (!patch.is_object()) throw SceneError(w + ": expected an object");
                for (auto& [k, v] : patch.items()) {
                    if (!kOverrideKeys.count(k))
                        throw SceneError(w + ": unknown field '" + k + "'");
                    if (k != "components") {
                        (*target)[k] = v;
                        continue;
                    }
                    if (!v.is_object())
                        throw SceneError(w + ": field 'components': expected an object");
                    for (auto& [type, settings] : v.items()) {
                        json* comp = nullptr;
                        if (target->contains("components"))
                            for (auto& c : (*target)["components"])
                                if (c.value("type", "") == type) {
                                    comp = &c;
                                    break;
                                }
                        if (!comp)
                            throw SceneError(w + ": the object has no component '" + type + "'");
                        comp->merge_patch(settings);
                    }
                }
            }
        }
        return out;
    }
    out = def;
    if (out.contains("children")) {
        if (!out["children"].is_array())
            throw SceneError(where + ": field 'children': expected an array");
        json kids = json::array();
        for (auto& c : out["children"]) {
            std::string cname = c.is_object() ? c.value("name", std::string("?")) : "?";
            json child = expand(c, where + "/" + cname, depth);
            if (def.contains(kFileKey) && !child.contains(kFileKey))
                child[kFileKey] = def[kFileKey];
            kids.push_back(std::move(child));
        }
        out["children"] = std::move(kids);
    }
    return out;
}

GameObject* SceneLoader::build(const json& def, GameObject* parent, const std::string& sceneFile,
                               Build& b) {
    std::string file = def.contains(kFileKey) ? def[kFileKey].get<std::string>() : sceneFile;
    std::string parentPath = parent ? parent->path() + "/" : "";
    if (!def.contains("name") || !def["name"].is_string())
        throw SceneError(objectWhere(file, parentPath + "?") +
                         " field 'name': missing required field");
    std::string name = def["name"].get<std::string>();
    std::string where = objectWhere(file, parentPath + name);
    for (auto& [k, v] : def.items())
        if (!kObjectKeys.count(k)) throw SceneError(where + ": unknown field '" + k + "'");

    auto owned = std::make_unique<GameObject>(engine_, name);
    GameObject* obj = owned.get();
    if (parent) {
        owned->parent_ = parent;
        parent->children_.push_back(obj);
    }
    b.objects.push_back(std::move(owned));

    if (def.contains("tag")) obj->setTag(read<std::string>(def, "tag", where));
    if (def.contains("layer")) {
        auto layer = read<std::string>(def, "layer", where);
        int i = engine_.layerIndex(layer);
        if (i < 0) throw SceneError(where + " field 'layer': unknown layer \"" + layer + "\"");
        obj->setLayer(i);
    }
    if (def.contains("active")) obj->activeSelf_ = read<bool>(def, "active", where);
    auto& tr = obj->transform();
    if (def.contains("position")) tr.setLocalPosition(read<Vec3>(def, "position", where));
    if (def.contains("rotation")) tr.setLocalEulerAngles(read<Vec3>(def, "rotation", where));
    if (def.contains("scale")) tr.setLocalScale(read<Vec3>(def, "scale", where));

    if (def.contains("components")) {
        if (!def["components"].is_array())
            throw SceneError(where + " field 'components': expected an array");
        for (auto& cdef : def["components"]) {
            if (!cdef.is_object() || !cdef.contains("type") || !cdef["type"].is_string())
                throw SceneError(where + " field 'components': each component needs a \"type\"");
            std::string type = cdef["type"].get<std::string>();
            const ComponentType* t = Registry::instance().find(type);
            if (!t) throw SceneError(where + ": unknown component type '" + type + "'");
            std::string cwhere = where + " component '" + type + "'";
            std::unique_ptr<Component> c = t->make();
            Component& comp = obj->addComponent(std::move(c));
            json settings = cdef;
            settings.erase("type");
            if (settings.contains("enabled")) {
                if (!settings["enabled"].is_boolean())
                    throw SceneError(cwhere + " field 'enabled': expected true or false");
                comp.setEnabled(settings["enabled"].get<bool>());
                settings.erase("enabled");
            }
            Config cfg(settings, cwhere, *obj, b.pending);
            try {
                comp.configure(cfg);
            } catch (const SceneError&) {
                throw;
            } catch (const std::exception& e) {
                throw SceneError(cwhere + ": " + e.what());
            }
            auto unused = cfg.unusedKeys();
            if (!unused.empty())
                throw SceneError(cwhere + ": unknown field '" + unused.front() + "'");
        }
    }
    if (def.contains("children"))
        for (auto& c : def["children"])
            build(c, obj, sceneFile, b);
    return obj;
}

GameObject* SceneLoader::lookup(Build& b, const PendingRef& p, std::string& why) {
    const std::string& path = p.path;
    auto allowed = [&](GameObject* o) { return !b.scene || o->root()->persistent(); };
    // Relative: "./a/b", "../a", ".", "..".
    if (path == "." || path == ".." || path.rfind("./", 0) == 0 || path.rfind("../", 0) == 0) {
        GameObject* cur = p.context;
        std::string_view rest = path;
        while (cur && !rest.empty()) {
            size_t slash = rest.find('/');
            std::string_view part = rest.substr(0, slash);
            if (part == "..")
                cur = cur->parent();
            else if (part != ".")
                cur = cur->child(part);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        }
        if (!cur) why = "no object at relative path \"" + path + "\"";
        return cur;
    }
    if (path.find('/') != std::string::npos) {
        size_t slash = path.find('/');
        std::string head = path.substr(0, slash);
        for (auto& o : b.objects)
            if (!o->parent() && o->name() == head)
                if (auto* c = o->child(path.substr(slash + 1))) return c;
        if (auto* w = engine_.findPath(path); w && allowed(w)) return w;
        why = "no object at path \"" + path + "\"";
        return nullptr;
    }
    GameObject* found = nullptr;
    int count = 0;
    for (auto& o : b.objects)
        if (o->name() == path) {
            if (!found) found = o.get();
            ++count;
        }
    if (count > 1) {
        why = "the name \"" + path + "\" is not unique (" + std::to_string(count) +
              " objects); use its full path";
        return nullptr;
    }
    if (found) return found;
    for (auto& o : engine_.objects())
        if (o->name() == path && allowed(o.get()) && !o->destroyRequested()) return o.get();
    why = "no object named \"" + path + "\"";
    return nullptr;
}

void SceneLoader::resolve(Build& b) {
    for (auto& p : b.pending) {
        if (p.path.empty()) {
            if (p.required) throw SceneError(p.where + ": missing object reference");
            continue;
        }
        std::string why;
        GameObject* target = lookup(b, p, why);
        if (!target) {
            if (p.required || p.binding) throw SceneError(p.where + ": " + why);
            continue;
        }
        if (!p.binding) {
            p.assign(target);
            continue;
        }
        std::string seen;
        for (auto& c : target->components()) {
            const ComponentType* t = Registry::instance().of(*c);
            if (!t) continue;
            seen += (seen.empty() ? "" : ", ") + t->name;
            if (!p.componentType.empty() && t->name != p.componentType) continue;
            if (const HandlerInfo* h = t->handler(p.handler)) {
                p.binding->target = target;
                p.binding->component = c.get();
                p.binding->handler = h;
                break;
            }
        }
        if (!p.binding->handler)
            throw SceneError(
                p.where + ": unknown handler '" + p.handler + "' on '" + target->path() + "'" +
                (p.componentType.empty() ? "" : " component '" + p.componentType + "'") +
                " (its components: " + (seen.empty() ? "none" : seen) + ")");
    }
}

std::vector<std::unique_ptr<GameObject>> SceneLoader::buildScene(const std::string& name) {
    if (!sceneExists(name))
        throw SceneError("no scene \"" + name + "\" (no " +
                         (dir_ / "scenes" / (name + ".json")).string() + ")");
    fs::path file = dir_ / "scenes" / (name + ".json");
    json doc = readJson(file);
    std::string f = file.string();
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        throw SceneError(f + ": a scene file is an object with an array \"objects\"");
    for (auto& [k, v] : doc.items())
        if (k != "objects") throw SceneError(f + ": unknown field '" + k + "'");
    Build b;
    b.scene = true;
    for (auto& def : doc["objects"]) {
        std::string oname =
            def.is_object() ? def.value("name", def.value("prefab", std::string("?"))) : "?";
        build(expand(def, objectWhere(f, oname), 0), nullptr, f, b);
    }
    resolve(b);
    return std::move(b.objects);
}

std::vector<std::unique_ptr<GameObject>> SceneLoader::buildPrefab(std::string_view resource) {
    const json& def = prefabDef(resource, "");
    std::string f = def.value(kFileKey, std::string(resource));
    Build b;
    b.scene = false;
    build(expand(def, objectWhere(f, def.value("name", std::string("?"))), 0), nullptr, f, b);
    resolve(b);
    return std::move(b.objects);
}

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
