/*
 * Turns the command line into one Options value and prints the help, both from a single table of
 * rows. For an argument the parser finds its row, fetches a value if the row wants one and lets
 * the row's function store it. Combinations are checked once all arguments are in. Failures leave
 * as std::invalid_argument, so no half-filled Options gets out.
 */
#include "app/options.h"

#include <charconv>
#include <stdexcept>

#include "app/help_text.h"
#include "app/script_command.h"
#include "worlds/world_table.h"

namespace app {
namespace {
using Invalid = std::invalid_argument;

// Both limits are included: --level takes 25 but not 26. from_chars skips no blanks and takes no
// plus sign, and a minus only for signed types, so --seed refuses -1.
template <class T>
T number(const std::string& opt, const std::string& v, T lo, T hi) {
    T out{};
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The end pointer must reach the end of the text: "12abc" parses as 12 without an error code
    // but stops at the a.
    if (ec != std::errc() || p != v.data() + v.size() || out < lo || out > hi)
        throw Invalid(opt + " needs a whole number from " + std::to_string(lo) + " to " +
                      std::to_string(hi) + ", not " + excerpt(v));
    return out;
}

struct OptionRow {
    const char* name;
    const char* value;  // what the option takes; null for a switch
    const char* help;
    void (*apply)(Options&, const std::string& name, const std::string& value);
    const char* alias = nullptr;
};

// The first x splits the text: 1280x720 has it at index 4, giving 1280 and 720. In 1280x720x2 the
// height would be "720x2", which number() refuses.
void window(Options& o, const std::string& name, const std::string& v) {
    size_t x = v.find('x');
    if (x == std::string::npos) throw Invalid(name + " needs WIDTHxHEIGHT, not " + excerpt(v));
    o.windowWidth = number<int>(name, v.substr(0, x), 320, 16384);
    o.windowHeight = number<int>(name, v.substr(x + 1), 200, 16384);
}

// Checks the form, not whether the key exists: "KEY=" passes with an empty value. The find comes
// first, so front() is not called on an empty string.
void set(Options& o, const std::string& name, const std::string& kv) {
    if (kv.find('=') == std::string::npos || kv.front() == '=')
        throw Invalid(name + " needs KEY=VALUE, not " + excerpt(kv));
    o.sets.push_back(kv);
}

// Every option, in the order --help lists them.
const OptionRow kOptions[] = {
    {"--help", nullptr, "this text", [](Options& o, auto&, auto&) { o.help = true; }, "-h"},
    {"--version", nullptr, "the version and where the saved progress is kept",
     [](Options& o, auto&, auto&) { o.version = true; }},
    {"--headless", nullptr, "run without a window, audio or real time (1/60 s frames)",
     [](Options& o, auto&, auto&) { o.headless = true; }},
    {"--script", "FILE", "run a script of commands against the game (implies --headless)",
     [](Options& o, auto&, auto& v) { o.script = v, o.headless = true; }},
    {"--scene", "NAME", "start at this scene instead of the boot scene",
     [](Options& o, auto&, auto& v) { o.scene = v; }},
    {"--level", "N", "set the current level (1-25) before the first scene starts",
     [](Options& o, auto& n, auto& v) { o.level = number<int>(n, v, 1, 25); }},
    {"--frames", "N", "run N frames, then exit (with --autoplay or --map: at most N)",
     [](Options& o, auto& n, auto& v) {
         // Zero is not the same as leaving the option out: the headless loop runs no frame for 0,
         // and has no frame limit when unset.
         o.frames = number<int64_t>(n, v, 0, int64_t(kMostFrames));
     }},
    {"--seed", "N", "seed the random source",
     [](Options& o, auto& n, auto& v) { o.seed = number<uint64_t>(n, v, 0, UINT64_MAX); }},
    {"--data-dir", "DIR", "keep saved progress and local files in DIR",
     [](Options& o, auto&, auto& v) { o.dataDir = v; }},
    {"--screenshot", "FILE.png",
     "render the last frame (see --frames) to a PNG and exit; with --script,\n"
     "the state at the end of the script",
     [](Options& o, auto&, auto& v) { o.screenshot = v; }},
    {"--autoplay", nullptr, "let the autoplayer play the level",
     [](Options& o, auto&, auto&) { o.autoplay = true; }},
    {"--map", "FILE.png", "draw the whole level as the run meets it, then exit",
     [](Options& o, auto&, auto& v) { o.map = v; }},
    {"--fullscreen", nullptr, "start in desktop fullscreen (F11 or Alt+Enter toggles)",
     [](Options& o, auto&, auto&) { o.fullscreen = true; }},
    {"--window", "WxH", "window size in pixels, e.g. 1280x720", window},
    {"--no-vsync", nullptr, "do not wait for the display's refresh",
     [](Options& o, auto&, auto&) { o.vsync = false; }},
    {"--server", "BASE_URL", "the maker's server; every endpoint is BASE_URL + its name",
     [](Options& o, auto&, auto& v) { o.server = v; }},
    {"--set", "KEY=VALUE", "set any setting (also read from the config file)", set},
};

// Matches the whole argument, so "--frames=5" is not found. The alias is tested first because
// comparing a std::string with a null pointer is undefined.
const OptionRow* find(const std::string& a) {
    for (const OptionRow& r : kOptions)
        if (a == r.name || (r.alias && a == r.alias)) return &r;
    return nullptr;
}

// Options that mean nothing together are refused rather than one of them ignored.
void checkTogether(const Options& o) {
    if (!o.script.empty()) {
        if (o.frames)
            throw Invalid("--frames does not go with --script (the script runs its frames)");
        if (o.autoplay)
            throw Invalid("--autoplay does not go with --script (use \"autoplay on\" in it)");
        if (!o.map.empty()) throw Invalid("--map does not go with --script");
    }
    // A level outside the world of the scene would play another world's track.
    if (o.level && !o.scene.empty()) {
        // Either pointer can stay null, for instance when the scene belongs to no world; the pair
        // is then let through.
        const worlds::World *levelWorld = nullptr, *sceneWorld = nullptr;
        for (const worlds::World& w : worlds::table()) {
            if (*o.level >= w.firstLevel && *o.level <= w.lastLevel) levelWorld = &w;
            if (o.scene == w.scene) sceneWorld = &w;
        }
        if (sceneWorld && levelWorld && sceneWorld != levelWorld)
            throw Invalid("--level " + std::to_string(*o.level) + " is played in scene " +
                          levelWorld->scene + ", not in --scene " + o.scene);
    }
}
}  // namespace

// Options are applied from left to right, so a repeated one overwrites the earlier value, except
// --set, which collects. The combination checks wait for the end, so they do not depend on
// argument order.
Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const OptionRow* row = find(a);
        if (!row) throw Invalid("unknown option " + excerpt(a));
        std::string value;
        if (row->value) {
            if (i + 1 >= args.size()) throw Invalid(a + " needs " + row->value);
            // Stepping i here keeps the value from being read as an option. It is taken whatever
            // it looks like: "--scene --headless" asks for a scene called --headless.
            value = args[++i];
            // An empty value would silently mean the default (--data-dir "": the player's
            // own saved progress).
            if (value.empty()) throw Invalid(a + " needs " + row->value + ", not an empty value");
        }
        row->apply(o, a, value);
    }
    checkTogether(o);
    // A screenshot without a script needs a last frame to picture, so the run gets one. An
    // explicit --frames is kept, 0 included.
    if (!o.screenshot.empty() && o.script.empty() && !o.frames) o.frames = 1;
    return o;
}

// A new row in kOptions shows up here by itself; the settings and script text below is fixed and
// has to be updated by hand.
std::string usage() {
    std::string options;
    for (const OptionRow& r : kOptions)
        options += helpEntry(std::string(r.name) + (r.alias ? std::string(", ") + r.alias : "") +
                                 (r.value ? std::string(" ") + r.value : ""),
                             r.help, 25);
    return "Usage: plimbo [OPTIONS]\n\n"
           "Plimbo, a side-scrolling runner. With no options it opens a window at the boot "
           "scene.\n\n"
           "Options:\n" +
           options + R"(
Settings come from $XDG_CONFIG_HOME/plimbo/plimbo.conf (else ~/.config/plimbo/plimbo.conf),
one "key = value" a line, and from --set KEY=VALUE, which wins. Keys:
  server                 the maker's server base URL (default http://127.0.0.1:8077/)
  url.NAME               one endpoint of its own, e.g. url.savescore.aspx
  url.appStorePage, url.developerPage   the store pages of the exit prompt
  app.id, leaderboard.gameId            1116 and 1048
  http.connectTimeout, http.totalTimeout   seconds (5 and 20)
  device.internetReachability           lan, carrier or none

Scripts (--script FILE): one command a line, '#' starts a comment. An object is a
unique name or a full path from the scene root; quote it when it has spaces:
"UI Root/Panel - SubmitBoard/NameText". The whole script is checked before it runs;
a command that cannot be carried out stops the script with exit status 1 and a
message naming the line.

)" + commandHelp();
}

}  // namespace app
