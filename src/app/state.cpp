/*
 * Takes JSON snapshots of the running game and reads single values out of them by path. A table of
 * named sections serves both uses: dumpState writes them all, and a path must start with one of
 * the names. parsePath needs no engine, so a script's paths can be checked before the game runs.
 * valueAt parses again, fetches one section or one object, and walks the remaining steps through
 * that copy. Failures come back as an empty optional with the reason in why.
 */
#include "app/state.h"

#include <cctype>
#include <charconv>

#include "ads/ads.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/statics.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite_renderer.h"
#include "platform/settings/settings.h"
#include "platform/ui/widgets.h"

namespace app {
using json = nlohmann::json;

namespace {
// An array, so a path reaches y as position[1].
json vec(engine::Vec3 v) {
    return json::array({v.x, v.y, v.z});
}

json objectsState(engine::Engine& e) {
    json objects = json::object();
    for (auto& o : e.objects()) {
        std::string key = o->path();
        // Siblings may share a name; later ones get a number so none is lost.
        if (objects.contains(key)) {
            // Three siblings at path A become "A", "A [2]" and "A [3]" in the engine's object
            // order. The loop also steps over an object whose real path already looks like that.
            int n = 2;
            while (objects.contains(key + " [" + std::to_string(n) + "]"))
                ++n;
            key += " [" + std::to_string(n) + "]";
        }
        objects[key] = objectState(*o);
    }
    return objects;
}

// The parts of the state, as dump writes them and paths start.
struct Section {
    // Also the first word of a path, so it must be made of letters, digits and underscores, or
    // parsePath could not read it.
    const char* name;
    json (*get)(engine::Engine&);
};
const Section kSections[] = {
    {"frame", [](engine::Engine& e) { return json(e.frame()); }},
    {"time", [](engine::Engine& e) { return json(e.time().time); }},
    {"timeScale", [](engine::Engine& e) { return json(e.timeScale()); }},
    {"scene", [](engine::Engine& e) { return json(e.activeScene()); }},
    {"objects", objectsState},
    {"statics", [](engine::Engine&) { return engine::Statics::instance().dump(); }},
    {"settings",
     [](engine::Engine& e) {
         // The settings service may be absent; the section is then an empty object, so a dump has
         // the same sections either way.
         auto* s = e.service<engine::Settings>();
         return s ? s->dump() : json::object();
     }},
    {"sounds", [](engine::Engine& e) { return e.diagnostics().sounds(); }},
    {"calls", [](engine::Engine& e) { return e.diagnostics().calls(); }},
    {"ads", ads::state},
};

const Section* findSection(std::string_view name) {
    for (const Section& s : kSections)
        if (name == s.name) return &s;
    return nullptr;
}

std::string sectionNames() {
    std::string names;
    for (const Section& s : kSections)
        names += std::string(names.empty() ? "" : ", ") + s.name;
    return names;
}
}  // namespace

std::optional<StatePath> parsePath(std::string_view p, std::string& why) {
    // For objects["Menu"].position[1] the root is "objects" and the steps are key "Menu", key
    // "position" and index 1. The reason is written to why on failure and left alone on success.
    StatePath path;
    size_t i = 0;
    // The cast matters because isalnum is undefined for negative char values, which non-ASCII
    // bytes can be.
    while (i < p.size() && (std::isalnum(static_cast<unsigned char>(p[i])) || p[i] == '_'))
        ++i;
    path.root = std::string(p.substr(0, i));
    if (!findSection(path.root)) {
        why = path.root.empty()
                  ? "a path starts with a part of the state (" + sectionNames() + ")"
                  : "unknown part \"" + path.root + "\" of the state (" + sectionNames() + ")";
        return std::nullopt;
    }
    while (i < p.size()) {
        StatePath::Step s;
        if (p[i] == '.') {
            // A dotted name runs to the next dot or bracket and may hold spaces. A name containing
            // either of those needs the quoted form.
            size_t j = ++i;
            while (i < p.size() && p[i] != '.' && p[i] != '[')
                ++i;
            s.key = std::string(p.substr(j, i - j));
            if (s.key.empty()) {
                why = "empty name after '.'";
                return std::nullopt;
            }
        } else if (p[i] == '[') {
            ++i;
            if (i < p.size() && p[i] == '"') {
                ++i;
                while (i < p.size() && p[i] != '"') {
                    // A backslash takes the next character literally, so a quote can be part of a
                    // name.
                    if (p[i] == '\\' && i + 1 < p.size()) ++i;
                    s.key += p[i++];
                }
                if (i >= p.size()) {
                    why = "unclosed quote";
                    return std::nullopt;
                }
                ++i;
            } else {
                auto [end, ec] = std::from_chars(p.data() + i, p.data() + p.size(), s.n);
                // Tested before ec, since from_chars sets ec for missing digits as well and they
                // would be reported as an index too large.
                if (end == p.data() + i) {
                    why = "expected a number or a quoted name inside [ ]";
                    return std::nullopt;
                }
                if (ec != std::errc()) {
                    why = "index too large";
                    return std::nullopt;
                }
                i = size_t(end - p.data());
                s.index = true;
            }
            if (i >= p.size() || p[i] != ']') {
                why = "expected ']'";
                return std::nullopt;
            }
            ++i;
        } else {
            why = std::string("unexpected '") + p[i] + "'";
            return std::nullopt;
        }
        path.steps.push_back(std::move(s));
    }
    // valueAt uses steps[0].key without a check of its own, so an objects path must have a name
    // first.
    if (path.root == "objects" && (path.steps.empty() || path.steps[0].index)) {
        why = "objects needs an object: objects[\"name\"]";
        return std::nullopt;
    }
    return path;
}

json objectState(engine::GameObject& o) {
    // The fields after localScale depend on the object's components. One that is missing has no
    // key, so a path to it fails instead of giving null.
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
        // A UISprite's name takes precedence; the renderer's texture fills in only when there is
        // none.
        if (!j.contains("sprite")) j["sprite"] = r->material.texture;
    }
    if (auto* a = o.get<engine::Animation>()) j["playing"] = a->playingClips();
    if (auto* c = o.get<engine::Collider>()) j["colliderEnabled"] = c->enabled();
    return j;
}

json dumpState(engine::Engine& e) {
    json out = json::object();
    for (const Section& s : kSections)
        out[s.name] = s.get(e);
    return out;
}

std::optional<json> valueAt(engine::Engine& e, std::string_view text, std::string& why) {
    auto path = parsePath(text, why);
    if (!path) return std::nullopt;
    json cur;
    size_t first = 0;
    // Objects go through the engine's own lookup, so one object is turned into JSON and not the
    // whole scene. The name step is used up here, and the walk starts at the second.
    if (path->root == "objects") {
        engine::GameObject* o = e.resolve(path->steps[0].key, &why);
        if (!o) return std::nullopt;
        cur = objectState(*o);
        first = 1;
    } else {
        // No null check is needed, because parsePath has already refused unknown names.
        cur = findSection(path->root)->get(e);
    }
    // The path as far as it has worked, so an error names the exact place that lacks the next
    // step.
    std::string walked = path->root;
    for (size_t i = first; i < path->steps.size(); ++i) {
        const StatePath::Step& s = path->steps[i];
        if (s.index) {
            // The type is tested first, so indexing into a number or an object is an error too. An
            // array of 3 takes 0 to 2.
            if (!cur.is_array() || s.n >= cur.size()) {
                why = walked + " has no element " + std::to_string(s.n);
                return std::nullopt;
            }
            // The child lives inside cur, so it is moved out before cur is overwritten; the rest
            // of the parent is then dropped without copying.
            json next = std::move(cur[s.n]);
            cur = std::move(next);
            walked += "[" + std::to_string(s.n) + "]";
        } else {
            if (!cur.is_object() || !cur.contains(s.key)) {
                why = walked + " has no \"" + s.key + "\"";
                return std::nullopt;
            }
            json next = std::move(cur[s.key]);
            cur = std::move(next);
            walked += "." + s.key;
        }
    }
    return cur;
}

}  // namespace app
