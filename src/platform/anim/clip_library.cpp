/*
 * Loads animation clips from JSON files, checks them strictly and caches the parsed result by
 * name. get() checks the name and the file, reads the document, and passes it to parse(), which
 * walks the curves and keys through a Reader that throws a SceneError at the first problem. The
 * sampling code in the clip relies on what parse() enforces: a positive length, at least one key
 * per curve, and strictly increasing key times.
 */
#include "platform/anim/clip_library.h"

#include <algorithm>
#include <utility>

#include "platform/core/config.h"
#include "platform/core/engine.h"
#include "platform/core/scene_loader.h"

namespace engine {
namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Ties a property name in a clip file to the channel it drives and the axes it may change.
struct Property {
    const char* name;
    Channel channel;
    uint8_t axes;
};

// The sprite properties carry an axis mask of 0 that is never consulted: readKey() decides by
// channel before it looks at axes, and apply() merges axes only for position, rotation and scale.
constexpr Property kProperties[] = {
    {"position", Channel::Position, Curve::kAllAxes},
    {"position.x", Channel::Position, 0b001},
    {"position.y", Channel::Position, 0b010},
    {"position.z", Channel::Position, 0b100},
    {"rotation", Channel::Rotation, Curve::kAllAxes},
    {"rotation.x", Channel::Rotation, 0b001},
    {"rotation.y", Channel::Rotation, 0b010},
    {"rotation.z", Channel::Rotation, 0b100},
    {"scale", Channel::Scale, Curve::kAllAxes},
    {"scale.x", Channel::Scale, 0b001},
    {"scale.y", Channel::Scale, 0b010},
    {"scale.z", Channel::Scale, 0b100},
    {"textureOffset", Channel::TextureOffset, 0},
    {"texture", Channel::Texture, 0},
    {"spriteName", Channel::SpriteName, 0},
};

// Errors read "<file> field 'curves[1].keys[0].time': <what>".
class Reader {
  public:
    explicit Reader(const std::string& file) : file_(file) {}

    // An empty field name means the document as a whole, and the message then names only the file.
    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        throw SceneError(file_ + (field.empty() ? "" : " field '" + field + "'") + ": " + what);
    }
    // Refuses misspelled optional fields, which would otherwise be ignored silently. It also makes
    // sure j is an object, so callers run it before they look up keys in j.
    void onlyKeys(const json& j, const std::string& field,
                  std::initializer_list<const char*> allowed) const {
        if (!j.is_object()) fail(field, "expected an object, got " + jsonExcerpt(j));
        for (auto& item : j.items()) {
            const std::string& k = item.key();  // clang 14 cannot capture a structured binding
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return k == a; }))
                fail(field.empty() ? k : field + "." + k, "unknown field");
        }
    }
    // Reads one required field as a T, failing if it is absent or of the wrong type. Callers test
    // contains() first for fields that may be left out.
    template <class T>
    T take(const json& j, const char* key, const std::string& field) const {
        std::string f = field.empty() ? key : field + "." + key;
        if (!j.contains(key)) fail(f, "missing required field");
        T out{};
        if (!ConfigValue<T>::from(j[key], out))
            fail(f, std::string("expected ") + ConfigValue<T>::name() + ", got " +
                        jsonExcerpt(j[key]));
        return out;
    }

  private:
    // A reference, not a copy: the string must outlive the reader, as parse()'s own parameter
    // does.
    const std::string& file_;
};

const Property& propertyOf(const Reader& r, const std::string& name, const std::string& field) {
    for (const Property& p : kProperties)
        if (name == p.name) return p;
    std::string all;
    for (const Property& p : kProperties)
        all += std::string(all.empty() ? "" : ", ") + p.name;
    // fail() never returns, so no return statement is needed after it.
    r.fail(field, "unknown property \"" + name + "\" (one of: " + all + ")");
}

// Appends exactly one key, to names for the two string channels and to keys for the rest. parse()
// depends on this when it reads the new key's time back.
void readKey(const Reader& r, const json& k, const Property& p, const std::string& field,
             Curve& c) {
    r.onlyKeys(k, field, {"time", "value"});
    float time = r.take<float>(k, "time", field);
    if (p.channel == Channel::Texture || p.channel == Channel::SpriteName) {
        c.names.push_back({time, r.take<std::string>(k, "value", field)});
    } else if (p.channel == Channel::TextureOffset) {
        Vec2 v = r.take<Vec2>(k, "value", field);
        c.keys.push_back({time, {v.x, v.y, 0}});
    } else if (p.axes == Curve::kAllAxes) {
        c.keys.push_back({time, r.take<Vec3>(k, "value", field)});
    } else {
        // A "position.y" key of 2 is stored as {2, 2, 2}, and the mask 0b010 later lets only y
        // through.
        float v = r.take<float>(k, "value", field);
        c.keys.push_back({time, {v, v, v}});  // merge() picks the curve's own axis
    }
}

}  // namespace

AnimationClip ClipLibrary::parse(const json& doc, std::string name, const std::string& file) {
    Reader r(file);
    r.onlyKeys(doc, "", {"about", "length", "loop", "curves"});
    AnimationClip clip;
    clip.name = std::move(name);
    // The text is checked to be a string and then dropped.
    if (doc.contains("about")) r.take<std::string>(doc, "about", "");
    clip.length = r.take<float>(doc, "length", "");
    // A looping clip takes its time modulo the length, which has no meaning for 0. Written as a
    // negation, the test would refuse NaN as well.
    if (!(clip.length > 0)) r.fail("length", "must be above 0, got " + jsonExcerpt(doc["length"]));
    if (doc.contains("loop")) clip.loop = r.take<bool>(doc, "loop", "");
    if (!doc.contains("curves") || !doc["curves"].is_array() || doc["curves"].empty())
        r.fail("curves", "expected a non-empty array of curves");
    const json& curves = doc["curves"];
    for (size_t ci = 0; ci < curves.size(); ++ci) {
        std::string cf = "curves[" + std::to_string(ci) + "]";
        const json& cj = curves[ci];
        r.onlyKeys(cj, cf, {"path", "property", "keys"});
        Curve c;
        if (cj.contains("path")) c.path = r.take<std::string>(cj, "path", cf);
        // "visual/leaf" passes, while "/leaf", "leaf/" and "visual//leaf" fail because each
        // contains an empty name.
        if (!c.path.empty() && (c.path.front() == '/' || c.path.back() == '/' ||
                                c.path.find("//") != std::string::npos))
            r.fail(cf + ".path", "a child path is names joined by '/', got \"" + c.path + "\"");
        const Property& p =
            propertyOf(r, r.take<std::string>(cj, "property", cf), cf + ".property");
        c.channel = p.channel;
        c.axes = p.axes;
        if (!cj.contains("keys") || !cj["keys"].is_array() || cj["keys"].empty())
            r.fail(cf + ".keys", "expected a non-empty array of keys");
        // Starts below the lowest allowed time, so that a first key at 0 passes the
        // increasing-time check.
        float last = -1;
        for (size_t ki = 0; ki < cj["keys"].size(); ++ki) {
            std::string kf = cf + ".keys[" + std::to_string(ki) + "]";
            readKey(r, cj["keys"][ki], p, kf, c);
            // readKey() has just added the key, and names is filled only for string channels, so
            // this picks the list that grew.
            float t = c.names.empty() ? c.keys.back().time : c.names.back().time;
            // Both ends are allowed: with a length of 1.2, keys at 0 and at 1.2 are accepted.
            if (t < 0 || t > clip.length)
                r.fail(kf + ".time",
                       "must be within 0 and the length " + std::to_string(clip.length));
            // Equal times are refused too, since interpolation divides by the gap between
            // neighbouring keys; the key search needs the ascending order.
            if (t <= last) r.fail(kf + ".time", "keys must be in strictly increasing time");
            last = t;
        }
        clip.curves.push_back(std::move(c));
    }
    return clip;
}

fs::path ClipLibrary::pathOf(std::string_view name) const {
    return dir_ / (std::string(name) + ".json");
}

bool ClipLibrary::exists(std::string_view name) const {
    // Dots and slashes are refused, so a name cannot lead to another folder. The cast is needed
    // because isalnum() is undefined for negative char values.
    bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == ' ';
    });
    return plain && fs::is_regular_file(pathOf(name));
}

std::shared_ptr<const AnimationClip> ClipLibrary::get(std::string_view name) {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    // A name with refused characters ends up here as well, even if such a file exists.
    if (!exists(name))
        throw SceneError("unknown animation clip \"" + std::string(name) + "\" (no " +
                         pathOf(name).string() + ")");
    fs::path file = pathOf(name);
    json doc = readDataFile(file);
    auto clip = std::make_shared<const AnimationClip>(parse(doc, std::string(name), file.string()));
    // Reached only when reading and parsing succeeded, so a broken file is not cached and the next
    // get() reads it again.
    cache_.emplace(std::string(name), clip);
    return clip;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    for (auto& e : fs::directory_iterator(dir_, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(e.path().stem().string());
    // Directory iteration has no specified order, so sorting keeps the result stable.
    std::sort(out.begin(), out.end());
    return out;
}

ClipLibrary& ClipLibrary::of(Engine& engine) {
    // Later calls find the library provided below, so clips parsed for one component are reused by
    // the others.
    if (auto* lib = engine.service<ClipLibrary>()) return *lib;
    auto lib = std::make_shared<ClipLibrary>(engine.dataDir() / "clips");
    engine.provide<ClipLibrary>(lib);
    return *lib;
}

}  // namespace engine
