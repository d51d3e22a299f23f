#pragma once
// Reading a component's settings from scene data. Every read names its key; keys that no read
// asked for are rejected by the loader, so a misspelt setting is an error, not a silent default.
// Errors name the file, the object path, the component and the field.

#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/json_read.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

struct HandlerInfo;

class SceneError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A control's call: a handler of a component on a target object, bound in scene data.
struct Binding {
    ObjectRef target;
    Component* component = nullptr;
    const HandlerInfo* handler = nullptr;
    bool bound() const { return handler != nullptr && target.get() != nullptr; }
    const std::string& handlerName() const;
    // Runs the handler at the engine's callback boundary: a throw is logged, not passed on.
    void invoke(GameObject* pressed) const;
};

// Object references and bindings wait until every object of the scene exists.
struct PendingRef {
    std::string path;
    std::string where;  // "file: object 'a/b' component 'X' field 'k'"
    GameObject* context = nullptr;
    bool required = true;
    std::function<void(GameObject*)> assign;
    // For bindings:
    Binding* binding = nullptr;
    std::string handler;
    std::string componentType;
};

template <class T>
struct ConfigValue;  // from(json, T&) -> bool, plus a name for messages

class Config {
  public:
    Config(const nlohmann::json& settings, std::string where, GameObject& context,
           std::vector<PendingRef>& pending);

    template <class T>
    bool field(std::string_view key, T& out) {
        const nlohmann::json* j = take(key);
        if (!j) return false;
        if (!ConfigValue<T>::from(*j, out))
            fail(key,
                 std::string("expected ") + ConfigValue<T>::name() + ", got " + jsonExcerpt(*j));
        return true;
    }
    template <class T>
    void required(std::string_view key, T& out) {
        if (!field(key, out)) fail(key, "missing required field");
    }
    template <class E>
    bool choice(std::string_view key, E& out,
                std::initializer_list<std::pair<const char*, E>> opts) {
        std::string s;
        if (!field(key, s)) return false;
        std::string all;
        for (auto& [n, v] : opts) {
            if (s == n) {
                out = v;
                return true;
            }
            all += std::string(all.empty() ? "" : ", ") + n;
        }
        fail(key, "unknown value \"" + excerpt(s) + "\" (one of: " + all + ")");
    }

    // An object reference: a full path from the scene root, a unique name, or a path relative
    // to this object ("./Label", "../okBtn"). Set once the whole scene exists.
    void ref(std::string_view key, GameObject*& out, bool required = false);
    void refs(std::string_view key, std::vector<GameObject*>& out);
    // {"target": REF, "handler": NAME, "component": TYPE (optional)}; or an array of them.
    void binding(std::string_view key, Binding& out);
    void bindings(std::string_view key, std::vector<Binding>& out);

    const nlohmann::json* raw(std::string_view key) { return take(key); }
    bool has(std::string_view key) const { return settings_.contains(std::string(key)); }
    [[noreturn]] void fail(std::string_view key, std::string_view message) const;
    const std::string& where() const { return where_; }
    GameObject& context() const { return context_; }

    std::vector<std::string> unusedKeys() const;

  private:
    const nlohmann::json* take(std::string_view key);
    void addBinding(const nlohmann::json& j, std::string_view key, Binding& out);

    const nlohmann::json& settings_;
    std::string where_;
    GameObject& context_;
    std::vector<PendingRef>& pending_;
    std::set<std::string, std::less<>> used_;
};

// Conversions for the value types that scene data uses.
template <>
struct ConfigValue<bool> {
    static bool from(const nlohmann::json& j, bool& o) {
        if (!j.is_boolean()) return false;
        o = j.get<bool>();
        return true;
    }
    static const char* name() { return "true or false"; }
};
// A number that fits a float: 1e300 would become infinity.
inline bool jsonFloat(const nlohmann::json& j, float& o) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    o = float(d);
    return true;
}
template <>
struct ConfigValue<int> {
    static bool from(const nlohmann::json& j, int& o) {
        // 4294967297 must not quietly become 1.
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u > uint64_t(std::numeric_limits<int>::max())) return false;
            o = int(u);
            return true;
        }
        if (!j.is_number_integer()) return false;
        auto i = j.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return false;
        o = int(i);
        return true;
    }
    static const char* name() { return "an integer from -2147483648 to 2147483647"; }
};
template <>
struct ConfigValue<float> {
    static bool from(const nlohmann::json& j, float& o) { return jsonFloat(j, o); }
    static const char* name() { return "a number within the range of a float"; }
};
template <>
struct ConfigValue<double> {
    static bool from(const nlohmann::json& j, double& o) {
        if (!j.is_number()) return false;
        o = j.get<double>();
        return true;
    }
    static const char* name() { return "a number"; }
};
template <>
struct ConfigValue<std::string> {
    static bool from(const nlohmann::json& j, std::string& o) {
        if (!j.is_string()) return false;
        o = j.get<std::string>();
        return true;
    }
    static const char* name() { return "a string"; }
};
template <>
struct ConfigValue<Vec2> {
    static bool from(const nlohmann::json& j, Vec2& o) {
        if (!j.is_array() || j.size() != 2) return false;
        return jsonFloat(j[0], o.x) && jsonFloat(j[1], o.y);
    }
    static const char* name() { return "an array of 2 numbers"; }
};
template <>
struct ConfigValue<Vec3> {
    static bool from(const nlohmann::json& j, Vec3& o) {
        if (!j.is_array() || j.size() != 3) return false;
        return jsonFloat(j[0], o.x) && jsonFloat(j[1], o.y) && jsonFloat(j[2], o.z);
    }
    static const char* name() { return "an array of 3 numbers"; }
};
template <>
struct ConfigValue<Rect> {
    static bool from(const nlohmann::json& j, Rect& o) {
        if (!j.is_array() || j.size() != 4) return false;
        return jsonFloat(j[0], o.x) && jsonFloat(j[1], o.y) && jsonFloat(j[2], o.width) &&
               jsonFloat(j[3], o.height);
    }
    static const char* name() { return "an array of 4 numbers [x, y, width, height]"; }
};
template <>
struct ConfigValue<Color> {
    // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
    static bool from(const nlohmann::json& j, Color& o);
    static const char* name() { return "a colour ([r, g, b(, a)] in 0..1 or \"#rrggbb\")"; }
};
template <class T>
struct ConfigValue<std::vector<T>> {
    static bool from(const nlohmann::json& j, std::vector<T>& o) {
        if (!j.is_array()) return false;
        std::vector<T> out;
        for (auto& e : j) {
            T v{};
            if (!ConfigValue<T>::from(e, v)) return false;
            out.push_back(std::move(v));
        }
        o = std::move(out);
        return true;
    }
    static std::string nameStr() { return std::string("an array of ") + ConfigValue<T>::name(); }
    static const char* name() {
        static const std::string n = nameStr();
        return n.c_str();
    }
};

}  // namespace engine
