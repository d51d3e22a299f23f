#include "app/script.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "app/autoplay.h"
#include "app/game.h"
#include "app/script_ads.h"
#include "app/state.h"
#include "platform/core/registry.h"
#include "platform/core/scene_loader.h"
#include "platform/core/statics.h"
#include "platform/settings/settings.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"
#include "platform/ui/ui_system.h"

namespace app {
using json = nlohmann::json;

namespace {
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void fail(const std::string& m) {
    throw Failure(m);
}

std::string trim(std::string_view s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// Words of a command line: a quoted word may hold spaces; brackets and quotes inside a bare
// word (a state path) keep it whole.
class Words {
  public:
    explicit Words(std::string_view s) : s_(s) {}
    bool done() {
        skip();
        return i_ >= s_.size();
    }
    std::string next(const char* what) {
        skip();
        if (i_ >= s_.size()) fail(std::string("missing ") + what);
        std::string w;
        if (s_[i_] == '"') {
            ++i_;
            while (i_ < s_.size() && s_[i_] != '"') {
                if (s_[i_] == '\\' && i_ + 1 < s_.size()) ++i_;
                w += s_[i_++];
            }
            if (i_ >= s_.size()) fail("unclosed quote");
            ++i_;
            return w;
        }
        bool inQuote = false;
        int depth = 0;
        while (i_ < s_.size() && (inQuote || depth > 0 || (s_[i_] != ' ' && s_[i_] != '\t'))) {
            char c = s_[i_++];
            if (c == '"') inQuote = !inQuote;
            if (!inQuote && c == '[') ++depth;
            if (!inQuote && c == ']') --depth;
            w += c;
        }
        return w;
    }
    std::string rest(const char* what) {
        skip();
        if (i_ >= s_.size()) fail(std::string("missing ") + what);
        std::string r = trim(s_.substr(i_));
        i_ = s_.size();
        return r;
    }

  private:
    void skip() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t'))
            ++i_;
    }
    std::string_view s_;
    size_t i_ = 0;
};

double toNumber(const std::string& w, const char* what) {
    char* end = nullptr;
    double d = std::strtod(w.c_str(), &end);
    if (w.empty() || *end != '\0' || !std::isfinite(d))
        fail(std::string(what) + " must be a number, not \"" + w + "\"");
    return d;
}

long long toInteger(const std::string& w, const char* what) {
    char* end = nullptr;
    long long v = std::strtoll(w.c_str(), &end, 10);
    if (w.empty() || *end != '\0')
        fail(std::string(what) + " must be a whole number, not \"" + w + "\"");
    return v;
}

json parseJson(const std::string& text) {
    try {
        return json::parse(text);
    } catch (const json::parse_error&) {
        fail("\"" + text + "\" is not a JSON value (strings need quotes)");
    }
}

engine::GameObject& object(engine::Engine& e, const std::string& ref) {
    std::string why;
    engine::GameObject* o = e.resolve(ref, &why);
    if (!o) fail(why);
    return *o;
}

bool compare(const json& got, const std::string& op, const json& want) {
    if (op == "==") return got == want;
    if (op == "!=") return got != want;
    if (op == "~=") {
        if (!got.is_number() || !want.is_number()) fail("~= compares numbers");
        return std::fabs(got.get<double>() - want.get<double>()) <= 0.001;
    }
    bool numbers = got.is_number() && want.is_number();
    bool strings = got.is_string() && want.is_string();
    if (!numbers && !strings) fail(op + " compares two numbers or two strings");
    if (op == "<") return got < want;
    if (op == "<=") return got <= want;
    if (op == ">") return got > want;
    if (op == ">=") return got >= want;
    fail("unknown comparison \"" + op + "\" (use ==, !=, <, <=, >, >= or ~=)");
}

// True when the value at path compares as asked; else false with the reason.
bool check(engine::Engine& e, const std::string& path, const std::string& op, const json& want,
           std::string& why) {
    auto got = valueAt(e, path, why);
    // Only a comparison with null may look at something that is not there.
    if (!got && want.is_null() && (op == "==" || op == "!=")) got = json(nullptr);
    if (!got) {
        why = "expect " + path + ": " + why;
        return false;
    }
    if (compare(*got, op, want)) return true;
    why = "expected " + path + " " + op + " " + want.dump() + ", got " + got->dump();
    return false;
}

void call(engine::Engine& e, const std::string& target, const std::string& handler,
          engine::GameObject* pressed) {
    // An object reference first, else a component class: its first active instance.
    engine::Component* comp = nullptr;
    const engine::HandlerInfo* h = nullptr;
    auto& reg = engine::Registry::instance();
    std::string why;
    if (engine::GameObject* o = e.resolve(target, &why)) {
        for (auto& c : o->components())
            if (auto* t = reg.of(*c); t && (h = t->handler(handler))) {
                comp = c.get();
                break;
            }
        if (!comp) fail("no handler \"" + handler + "\" on \"" + target + "\"");
    } else if (auto* type = reg.find(target)) {
        h = type->handler(handler);
        if (!h) fail(target + " has no handler \"" + handler + "\"");
        for (auto& o : e.objects()) {
            if (!o->activeInHierarchy()) continue;
            for (auto& c : o->components())
                if (reg.of(*c) == type && c->enabled()) {
                    comp = c.get();
                    break;
                }
            if (comp) break;
        }
        if (!comp) fail("no active " + target + " in scene \"" + e.activeScene() + "\"");
    } else {
        fail(why + " and no component class \"" + target + "\"");
    }
    if (h->takesObject && !pressed)
        fail("handler \"" + handler + "\" takes the pressed object; name it");
    e.safeCall(comp, handler, [&] { h->call(*comp, pressed); });
}
}  // namespace

void ScriptDriver::execute(const std::string& rawLine, std::ostream& out) {
    auto& e = game_.engine();
    Words w(rawLine);
    std::string cmd = w.next("command");
    if (cmd == "scene") {
        std::string name = w.next("scene name");
        if (!e.loader().sceneExists(name)) fail("no scene \"" + name + "\"");
        e.loadScene(name);
        game_.frame();
        if (e.activeScene() != name) fail("scene \"" + name + "\" did not load (see the log)");
        game_.frame();
    } else if (cmd == "static") {
        std::string name = w.next("static name");
        json v = parseJson(w.rest("value"));
        try {
            engine::Statics::instance().set(name, v);
        } catch (const std::exception& ex) {
            fail(ex.what());
        }
    } else if (cmd == "setting") {
        std::string key = w.next("key");
        std::string value = w.rest("value");
        auto& prefs = e.require<engine::Settings>();
        char* end = nullptr;
        long long n = std::strtoll(value.c_str(), &end, 10);
        if (!value.empty() && *end == '\0' && n >= INT32_MIN && n <= INT32_MAX)
            prefs.setInt(key, int(n));
        else if (value.size() >= 2 && value.front() == '"')
            prefs.setString(key, parseJson(value).get<std::string>());
        else
            prefs.setString(key, value);
    } else if (cmd == "unset") {
        e.require<engine::Settings>().deleteKey(w.next("key"));
    } else if (cmd == "frames" || cmd == "seconds") {
        double amount = toNumber(w.next(cmd == "frames" ? "frame count" : "seconds"), cmd.c_str());
        if (amount < 0) fail(cmd + " cannot be negative");
        long long n = cmd == "frames"
                          ? (long long)amount
                          : (long long)std::ceil(amount / engine::Time::kHeadlessFrame - 1e-9);
        for (long long i = 0; i < n && !e.quitRequested(); ++i)
            game_.frame();
    } else if (cmd == "press") {
        std::string ref = w.next("object");
        auto& o = object(e, ref);
        auto* b = o.get<engine::Button>();
        if (!b) fail("\"" + ref + "\" is not a button");
        if (!o.activeInHierarchy()) fail("button \"" + ref + "\" is not active");
        if (!b->clickable()) fail("button \"" + ref + "\" is disabled");
        b->click();
    } else if (cmd == "type") {
        std::string ref = w.next("object");
        std::string text = w.rest("text");
        if (text.size() >= 2 && text.front() == '"') text = parseJson(text).get<std::string>();
        auto& o = object(e, ref);
        auto* field = o.get<engine::TextField>();
        if (!field) fail("\"" + ref + "\" is not a text field");
        if (!field->isActiveAndEnabled()) fail("text field \"" + ref + "\" is not active");
        if (auto* ui = e.service<engine::UiSystem>()) ui->focus(field);
        field->type(text);
    } else if (cmd == "call") {
        std::string target = w.next("target");
        std::string handler = w.next("handler");
        engine::GameObject* pressed = w.done() ? nullptr : &object(e, w.next("object"));
        call(e, target, handler, pressed);
    } else if (cmd == "touch") {
        std::string phase = w.next("phase");
        float x = float(toNumber(w.next("x"), "x")), y = float(toNumber(w.next("y"), "y"));
        engine::TouchPhase p;
        if (phase == "begin")
            p = engine::TouchPhase::Began;
        else if (phase == "move")
            p = engine::TouchPhase::Moved;
        else if (phase == "end")
            p = engine::TouchPhase::Ended;
        else
            fail("touch begin, move or end, not \"" + phase + "\"");
        e.input().queueTouch(0, p, {x, y});
    } else if (cmd == "swipe") {
        float dx = float(toNumber(w.next("dx"), "dx")), dy = float(toNumber(w.next("dy"), "dy"));
        engine::Vec2 c{e.screen().width / 2.0f, e.screen().height / 2.0f};
        e.input().queueTouch(0, engine::TouchPhase::Began, c);
        game_.frame();
        e.input().queueTouch(0, engine::TouchPhase::Ended, {c.x + dx, c.y + dy});
        game_.frame();
    } else if (cmd == "key") {
        std::string k = w.next("key");
        if (k == "jump") {
            e.input().queueButton("Jump", true);
            e.input().queueButton("Jump", false);
        } else if (k == "back") {
            e.input().queueBackKey();
        } else {
            fail("key jump or key back, not \"" + k + "\"");
        }
    } else if (cmd == "autoplay") {
        std::string on = w.next("on or off");
        if (on != "on" && on != "off") fail("autoplay on or autoplay off, not \"" + on + "\"");
        Autoplayer::of(e).setEnabled(on == "on");
    } else if (cmd == "suspend") {
        e.queueAppPause(true);
        e.queueAppFocus(false);
    } else if (cmd == "resume") {
        e.queueAppPause(false);
        e.queueAppFocus(true);
    } else if (cmd == "clock") {
        std::string iso = w.next("date-time");
        auto t = engine::DateTime::parseIso(iso);
        if (!t) fail("\"" + iso + "\" is not a date-time like 2026-12-22T23:59:00");
        e.clock().set(*t);
    } else if (cmd == "seed") {
        long long n = toInteger(w.next("seed"), "seed");
        e.random().seed(uint64_t(n));
    } else if (cmd == "screen") {
        long long wd = toInteger(w.next("width"), "width"),
                  ht = toInteger(w.next("height"), "height");
        if (wd < 1 || ht < 1 || wd > 16384 || ht > 16384) fail("screen size out of range");
        e.screen().width = int(wd);
        e.screen().height = int(ht);
    } else if (cmd == "dump") {
        json state = dumpState(e);
        if (w.done()) {
            out << state.dump(2) << "\n";
        } else {
            std::string file = w.rest("file");
            std::ofstream f(file);
            if (!f) fail("cannot write \"" + file + "\"");
            f << state.dump(2) << "\n";
        }
    } else if (cmd == "expect") {
        std::string path = w.next("path");
        std::string op = w.next("comparison");
        json want = parseJson(w.rest("value"));
        std::string why;
        auto got = check(e, path, op, want, why);
        if (!got) fail(why);
    } else if (cmd == "until") {
        // until SECONDS PATH OP VALUE: frames run until the comparison holds.
        double limit = toNumber(w.next("seconds"), "seconds");
        std::string path = w.next("path");
        std::string op = w.next("comparison");
        json want = parseJson(w.rest("value"));
        std::string why;
        const long long most = (long long)std::ceil(limit / engine::Time::kHeadlessFrame - 1e-9);
        for (long long i = 0;; ++i) {
            if (check(e, path, op, want, why)) break;
            if (i >= most || e.quitRequested()) {
                std::ostringstream os;
                os << why << " (waited " << limit << " s)";
                fail(os.str());
            }
            game_.frame();
        }
    } else if (cmd == "ads") {
        std::vector<std::string> words;
        while (!w.done())
            words.push_back(w.next("word"));
        runAdsCommand(game_, words);
    } else {
        fail("unknown command \"" + cmd + "\"");
    }
    if (!w.done()) fail("unexpected \"" + w.rest("") + "\" at the end of the line");
}

int ScriptDriver::run(const std::string& file, std::ostream& out, std::ostream& err) {
    std::ifstream in(file);
    if (!in) {
        err << file << ": cannot be read\n";
        return 1;
    }
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        size_t hash = std::string::npos;
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"' && (i == 0 || line[i - 1] != '\\')) quoted = !quoted;
            if (line[i] == '#' && !quoted) {
                hash = i;
                break;
            }
        }
        std::string cmd = trim(line.substr(0, hash));
        if (cmd.empty()) continue;
        try {
            execute(cmd, out);
        } catch (const std::exception& ex) {
            err << file << ":" << n << ": " << ex.what() << "\n";
            return 1;
        }
        if (game_.engine().quitRequested()) break;
    }
    return 0;
}

}  // namespace app
