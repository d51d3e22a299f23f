/*
 * Reads typed settings out of a component's JSON and records which keys were asked for, so that
 * the leftovers can be reported. Plain values are converted at once, while object references and
 * bindings are checked for shape and queued in the shared pending list. Those entries keep raw
 * pointers to the caller's variables, which must therefore stay in place until the list is
 * resolved. Once a binding is filled in, invoke() runs its handler through the engine's safeCall.
 */
#include "platform/core/config.h"

#include <cstdio>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"

namespace engine {

// The static string gives an unbound control something to refer to that outlives the call.
const std::string& Binding::handlerName() const {
    static const std::string none;
    return handler ? handler->name : none;
}

// The target is looked up afresh on every call, and the raw component pointer is used only if that
// lookup still gives an object.
void Binding::invoke(GameObject* pressed) const {
    GameObject* t = target.get();
    if (!t || !handler || !component) return;
    t->engine().safeCall(component, handler->name, [&] { handler->call(*component, pressed); });
}

bool ConfigValue<Color>::from(const nlohmann::json& j, Color& o) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The scan in the condition does the work, hence the empty bodies: "#ff8000" gives 255,
        // 128 and 0, stored as 1, about 0.502 and 0, and alpha stays at 255, stored as 1.
        if (s.size() == 7 && s[0] == '#' &&
            std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3) {
        } else if (s.size() == 9 && s[0] == '#' &&
                   std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4) {
        } else {
            return false;
        }
        o = {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
    o.a = 1.0f;
    return jsonFloat(j[0], o.r) && jsonFloat(j[1], o.g) && jsonFloat(j[2], o.b) &&
           (j.size() == 3 || jsonFloat(j[3], o.a));
}

Config::Config(const nlohmann::json& settings, std::string where, GameObject& context,
               std::vector<PendingRef>& pending)
    : settings_(settings), where_(std::move(where)), context_(context), pending_(pending) {}

// A key counts as used once it is found, before its value is converted; the pointer returned
// refers into settings_.
const nlohmann::json* Config::take(std::string_view key) {
    auto it = settings_.find(std::string(key));
    if (it == settings_.end()) return nullptr;
    used_.insert(std::string(key));
    return &*it;
}

void Config::fail(std::string_view key, std::string_view message) const {
    throw SceneError(where_ + " field '" + std::string(key) + "': " + std::string(message));
}

// Meaningful only after the component has done its reads. A key merely tested with has() is still
// listed, since has() does not go through take().
std::vector<std::string> Config::unusedKeys() const {
    std::vector<std::string> out;
    for (auto& [k, v] : settings_.items())
        if (!used_.count(k)) out.push_back(k);
    return out;
}

void Config::ref(std::string_view key, GameObject*& out, bool required) {
    std::string path;
    if (!field(key, path)) {
        if (required) fail(key, "missing required field");
        return;
    }
    PendingRef p;
    p.path = path;
    p.where = where_ + " field '" + std::string(key) + "'";
    p.context = &context_;
    p.required = true;  // a reference that is written must resolve
    // When the key is absent, out keeps its value and nothing is queued.
    GameObject** slot = &out;
    p.assign = [slot](GameObject* o) { *slot = o; };
    pending_.push_back(std::move(p));
}

void Config::refs(std::string_view key, std::vector<GameObject*>& out) {
    std::vector<std::string> paths;
    if (!field(key, paths)) return;
    // Every slot must exist before the assignments run, as they index the vector and do not grow
    // it: three paths give three nulls, and the last entry fills index 2.
    out.assign(paths.size(), nullptr);
    for (size_t i = 0; i < paths.size(); ++i) {
        PendingRef p;
        p.path = paths[i];
        p.where = where_ + " field '" + std::string(key) + "'[" + std::to_string(i) + "]";
        p.context = &context_;
        auto* vec = &out;
        p.assign = [vec, i](GameObject* o) { (*vec)[i] = o; };
        pending_.push_back(std::move(p));
    }
}

void Config::addBinding(const nlohmann::json& j, std::string_view key, Binding& out) {
    std::string k(key);
    if (!j.is_object())
        fail(key, "expected {\"target\": ..., \"handler\": ...}, got " + jsonExcerpt(j));
    // take() marks only the outer key, so a misspelt name inside the binding would not show up in
    // unusedKeys().
    for (auto& [name, v] : j.items())
        if (name != "target" && name != "handler" && name != "component")
            fail(key, "unknown field '" + excerpt(name) + "' in a binding");
    if (!j.contains("target") || !j["target"].is_string())
        fail(key, "a binding needs a \"target\" object");
    if (!j.contains("handler") || !j["handler"].is_string())
        fail(key, "a binding needs a \"handler\" name");
    PendingRef p;
    p.path = j["target"].get<std::string>();
    p.handler = j["handler"].get<std::string>();
    // The registry can be asked about a type right away, whereas the target has to wait for the
    // scene.
    if (j.contains("component")) {
        if (!j["component"].is_string()) fail(key, "\"component\" must be a type name");
        p.componentType = j["component"].get<std::string>();
        if (!Registry::instance().find(p.componentType))
            fail(key, "unknown component type '" + excerpt(p.componentType) + "'");
    }
    p.where = where_ + " field '" + k + "'";
    p.context = &context_;
    p.binding = &out;
    pending_.push_back(std::move(p));
}

void Config::binding(std::string_view key, Binding& out) {
    const nlohmann::json* j = take(key);
    if (!j) return;
    addBinding(*j, key, out);
}

void Config::bindings(std::string_view key, std::vector<Binding>& out) {
    const nlohmann::json* j = take(key);
    if (!j) return;
    if (j->is_object()) {
        out.resize(1);
        addBinding(*j, key, out[0]);
        return;
    }
    if (!j->is_array()) fail(key, "expected a binding or an array of bindings");
    // Reserve first: pending entries point into the vector.
    out.clear();
    // Emptying the vector beforehand makes each slot a default Binding; a resize alone would keep
    // earlier contents.
    out.resize(j->size());
    for (size_t i = 0; i < j->size(); ++i)
        addBinding((*j)[i], key, out[i]);
}

}  // namespace engine
