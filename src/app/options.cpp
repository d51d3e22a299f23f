#include "app/options.h"

#include "app/script_ads.h"

#include <charconv>
#include <stdexcept>

namespace app {
namespace {
template <class T>
T number(const std::string& opt, const std::string& v, T lo, T hi) {
    T out{};
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc() || p != v.data() + v.size() || out < lo || out > hi)
        throw std::invalid_argument(opt + " needs a whole number from " + std::to_string(lo) +
                                    " to " + std::to_string(hi) + ", not \"" + v + "\"");
    return out;
}
}  // namespace

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--script")
            o.script = value(), o.headless = true;
        else if (a == "--scene")
            o.scene = value();
        else if (a == "--level")
            o.level = number<int>(a, value(), 1, 25);
        else if (a == "--frames")
            o.frames = number<int64_t>(a, value(), 0, int64_t(1) << 40);
        else if (a == "--seed")
            o.seed = number<uint64_t>(a, value(), 0, UINT64_MAX);
        else if (a == "--data-dir")
            o.dataDir = value();
        else if (a == "--screenshot")
            o.screenshot = value();
        else if (a == "--autoplay")
            o.autoplay = true;
        else if (a == "--map")
            o.map = value();
        else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--no-vsync")
            o.vsync = false;
        else if (a == "--server")
            o.server = value();
        else if (a == "--set") {
            std::string kv = value();
            if (kv.find('=') == std::string::npos || kv.front() == '=')
                throw std::invalid_argument("--set needs KEY=VALUE, not \"" + kv + "\"");
            o.sets.push_back(kv);
        } else if (a == "--window") {
            std::string v = value();
            size_t x = v.find('x');
            if (x == std::string::npos)
                throw std::invalid_argument("--window needs WIDTHxHEIGHT, not \"" + v + "\"");
            o.windowWidth = number<int>(a, v.substr(0, x), 320, 16384);
            o.windowHeight = number<int>(a, v.substr(x + 1), 200, 16384);
        } else {
            throw std::invalid_argument("unknown option \"" + a + "\"");
        }
    }
    if (!o.screenshot.empty() && !o.frames) o.frames = 1;
    return o;
}

std::string usage() {
    return std::string(R"(Usage: plimbo [OPTIONS]

Plimbo, a side-scrolling runner. With no options it opens a window at the boot scene.

Options:
  --help                 this text
  --version              the version and where the saved progress is kept
  --headless             run without a window, audio or real time (1/60 s frames)
  --script FILE          run a script of commands against the game (implies --headless)
  --scene NAME           start at this scene instead of the boot scene
  --level N              set the current level (1-25) before the first scene starts
  --frames N             run N frames, then exit
  --seed N               seed the random source
  --data-dir DIR         keep saved progress and local files in DIR
  --screenshot FILE.png  render the last frame (see --frames) to a PNG and exit
  --autoplay             let the autoplayer play the level
  --map FILE.png         draw the whole level as the run meets it, then exit
  --fullscreen           start in desktop fullscreen (F11 or Alt+Enter toggles)
  --window WxH           window size in pixels, e.g. 1280x720
  --no-vsync             do not wait for the display's refresh
  --server BASE_URL      the maker's server; every endpoint is BASE_URL + its name
  --set KEY=VALUE        set any setting (also read from the config file)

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
"UI Root/Panel - SubmitBoard/NameText". A command that cannot be carried out stops
the script with exit status 1 and a message naming the line.

  scene NAME               load the scene as the game would, then run one frame
  static NAME VALUE        set a static, VALUE is JSON: static Main.gameLevel 12
  setting KEY VALUE        store a setting (an int when VALUE is an integer, else text)
  unset KEY                delete a stored setting
  frames N | seconds S     run N frames, or frames for S seconds of frame time
  press OBJECT             press that button (it must be active)
  call TARGET HANDLER [OBJECT]
                           run a handler as a bound control would; TARGET is an object
                           or a component class name (its first active instance)
  touch begin|move|end X Y touch 0 in screen pixels (y up), seen by the next frame
  swipe DX DY              a touch from the screen centre DX, DY pixels away; runs
                           the two frames it takes
  key jump | key back      the Jump button / the back key, in the next frame
  suspend | resume         the app pauses and loses focus / comes back
  clock ISO-DATETIME       set the local date-time; it then advances with frame time
  seed N                   seed the random source
  screen W H               set the screen size in pixels
  type OBJECT TEXT         type TEXT into that text field
  autoplay on|off          the autoplayer takes over the inputs from the next frame
)") + kAdsCommandsHelp +
           R"(  dump [FILE]              write the state as JSON (stdout without FILE)
  expect PATH OP VALUE     compare a value of the state with a JSON value; OP is
                           ==, !=, <, <=, >, >= or ~= (numbers within 0.001);
                           a missing key compares equal to null.
  until S PATH OP VALUE    run frames until the comparison holds, at most S seconds
                           PATH: scene, frame, objects["replayPage"].active,
                           statics["Main.LevelArray"][11], settings.Total_Coins,
                           ads.engine.fulladPriority, ads.screen.fullscreen
)";
}

}  // namespace app
