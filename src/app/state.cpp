#include "app/state.h"

#include <cctype>

#include "ads/ads.h"

#include "platform/core/engine.h"
#include "platform/core/statics.h"
#include "platform/render/sprite_renderer.h"
#include "platform/settings/settings.h"
#include "platform/ui/widgets.h"

namespace app {
using json = nlohmann::json;

namespace {
json vec(engine::Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

json settingsState(engine::Engine& e) {
    auto* s = e.service<engine::Settings>();
    return s ? s->dump() : json::object();
}

json section(engine::Engine& e, const std::string& name, bool& ok) {
    ok = true;
    if (name == "frame") return e.frame();
    if (name == "time") return e.time().time;
    if (name == "timeScale") return e.timeScale();
    if (name == "scene") return e.activeScene();
    if (name == "statics") return engine::Statics::instance().dump();
    if (name == "settings") return settingsState(e);
    if (name == "sounds") return e.diagnostics().sounds();
    if (name == "calls") return e.diagnostics().calls();
    if (name == "ads") return ads::state(e);
    ok = false;
    return nullptr;
}

// One accessor of a path: .name, ["text"] or [index].
struct Step {
    bool index = false;
    std::string key;
    size_t n = 0;
};

bool parseSteps(std::string_view p, std::string& root, std::vector<Step>& steps, std::string& why) {
    size_t i = 0;
    while (i < p.size() && (std::isalnum(static_cast<unsigned char>(p[i])) || p[i] == '_'))
        ++i;
    root = std::string(p.substr(0, i));
    if (root.empty()) {
        why = "a path starts with a name (scene, objects, statics, settings, ...)";
        return false;
    }
    while (i < p.size()) {
        Step s;
        if (p[i] == '.') {
            size_t j = ++i;
            while (i < p.size() && p[i] != '.' && p[i] != '[')
                ++i;
            s.key = std::string(p.substr(j, i - j));
            if (s.key.empty()) {
                why = "empty name after '.'";
                return false;
            }
        } else if (p[i] == '[') {
            ++i;
            if (i < p.size() && p[i] == '"') {
                ++i;
                while (i < p.size() && p[i] != '"') {
                    if (p[i] == '\\' && i + 1 < p.size()) ++i;
                    s.key += p[i++];
                }
                if (i >= p.size()) {
                    why = "unclosed quote";
                    return false;
                }
                ++i;
            } else {
                size_t j = i;
                while (i < p.size() && std::isdigit(static_cast<unsigned char>(p[i])))
                    ++i;
                if (i == j) {
                    why = "expected a number or a quoted name inside [ ]";
                    return false;
                }
                s.index = true;
                s.n = std::stoul(std::string(p.substr(j, i - j)));
            }
            if (i >= p.size() || p[i] != ']') {
                why = "expected ']'";
                return false;
            }
            ++i;
        } else {
            why = std::string("unexpected '") + p[i] + "'";
            return false;
        }
        steps.push_back(std::move(s));
    }
    return true;
}
}  // namespace

json objectState(engine::GameObject& o) {
    json j;
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    j["tag"] = o.tag();
    j["layer"] = o.layerName();
    j["position"] = vec(o.transform().position());
    j["localPosition"] = vec(o.transform().localPosition());
    j["localScale"] = vec(o.transform().localScale());
    if (auto* l = o.get<engine::Label>()) j["text"] = l->text;
    if (auto* s = o.get<engine::UISprite>()) {
        j["sprite"] = s->spriteName;
        j["fill"] = s->fillAmount;
    }
    if (auto* r = o.get<engine::SpriteRenderer>()) {
        j["textureOffset"] = json::array({r->material.offset.x, r->material.offset.y});
        if (!j.contains("sprite")) j["sprite"] = r->material.texture;
    }
    return j;
}

json dumpState(engine::Engine& e) {
    json out;
    bool ok;
    for (const char* k : {"frame", "time", "timeScale", "scene"})
        out[k] = section(e, k, ok);
    json objects = json::object();
    for (auto& o : e.objects()) {
        std::string key = o->path();
        // Siblings may share a name; later ones get a number so none is lost.
        if (objects.contains(key)) {
            int n = 2;
            while (objects.contains(key + " [" + std::to_string(n) + "]"))
                ++n;
            key += " [" + std::to_string(n) + "]";
        }
        objects[key] = objectState(*o);
    }
    out["objects"] = std::move(objects);
    for (const char* k : {"statics", "settings", "sounds", "calls", "ads"})
        out[k] = section(e, k, ok);
    return out;
}

std::optional<json> valueAt(engine::Engine& e, std::string_view path, std::string& why) {
    std::string root;
    std::vector<Step> steps;
    if (!parseSteps(path, root, steps, why)) return std::nullopt;
    json cur;
    size_t first = 0;
    if (root == "objects") {
        if (steps.empty() || steps[0].index) {
            why = "objects needs an object: objects[\"name\"]";
            return std::nullopt;
        }
        engine::GameObject* o = e.resolve(steps[0].key, &why);
        if (!o) return std::nullopt;
        cur = objectState(*o);
        first = 1;
    } else {
        bool ok;
        cur = section(e, root, ok);
        if (!ok) {
            why = "unknown part \"" + root + "\" of the state";
            return std::nullopt;
        }
    }
    std::string walked = root;
    for (size_t i = first; i < steps.size(); ++i) {
        const Step& s = steps[i];
        if (s.index) {
            if (!cur.is_array() || s.n >= cur.size()) {
                why = walked + " has no element " + std::to_string(s.n);
                return std::nullopt;
            }
            json next = cur[s.n];
            cur = std::move(next);
            walked += "[" + std::to_string(s.n) + "]";
        } else {
            if (!cur.is_object() || !cur.contains(s.key)) {
                why = walked + " has no \"" + s.key + "\"";
                return std::nullopt;
            }
            json next = cur[s.key];
            cur = std::move(next);
            walked += "." + s.key;
        }
    }
    return cur;
}

}  // namespace app
