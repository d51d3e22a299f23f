// plimbo: the game, in a window or headless.

#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game.h"
#include "app/leave_now.h"
#include "app/level_map.h"
#include "app/options.h"
#include "app/script.h"
#include "app/window_run.h"
#include "platform/core/config.h"
#include "platform/core/log.h"
#include "platform/sdl/start_trace.h"
#include "platform/settings/instance_lock.h"

namespace {

// --autoplay and --map: play the level to its goal, print the outcome as one JSON line.
int runAutoplay(app::Game& game) {
    constexpr double kGiveUpSeconds = 600;
    const auto& o = game.options();
    // --frames bounds the run; half a frame more keeps the count exact.
    double seconds = kGiveUpSeconds;
    if (o.frames)
        seconds = std::min(seconds, (double(*o.frames) + 0.5) * engine::Time::kHeadlessFrame);
    app::LevelMap map(game.engine());
    int64_t frames = 0;
    auto result = app::playLevel(game, seconds, [&] {
        ++frames;
        if (!o.map.empty()) map.record();
    });
    result.frames = frames;
    std::cout << app::toJsonLine(result) << std::endl;
    if (!o.map.empty()) try {
            map.write(o.map, app::Autoplayer::of(game.engine()));
        } catch (const std::exception& e) {
            engine::log::error(e.what());
            return 1;
        }
    return result.completed ? 0 : 1;
}

// --script, and --screenshot of the state the script ends in (also after a failed command,
// which is when a picture helps most).
int runScript(app::Game& game, const app::Script& script) {
    app::ScriptDriver driver(game);
    int status = driver.run(script, std::cout, std::cerr);
    if (const auto& shot = game.options().screenshot; !shot.empty()) try {
            driver.screenshot(shot);
        } catch (const std::exception& e) {
            std::cerr << "plimbo: " << e.what() << "\n";
            return 1;
        }
    return status;
}

// The game without a window: --autoplay and --map, a script, or --frames.
int runHeadless(const app::Options& o) {
    // The whole script is checked before the game starts.
    std::optional<app::Script> script;
    if (!o.script.empty() && !(script = app::loadScript(o.script, std::cerr))) return 1;
    app::Game game(o);
    engine::sdl::traceStart("game made");
    // A script whose first command loads a scene starts there instead of at the start scene.
    bool skipStart = script && o.scene.empty() && !script->commands.empty() &&
                     std::string_view(script->commands.front().row->name) == "scene";
    if (skipStart)
        game.makePersistentObjects();
    else
        game.start(game.startScene());
    engine::sdl::traceStart("scene loaded");
    if (script) return runScript(game, *script);
    if (o.autoplay || !o.map.empty()) {
        // Taking the game apart would be a tenth of a short level's run.
        const int status = runAutoplay(game);
        engine::sdl::traceStart("played");
        app::leaveNow(game.engine(), status);
    }
    for (int64_t i = 0; !o.frames || i < *o.frames; ++i) {
        if (game.engine().quitRequested()) break;
        game.frame();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::sdl::traceStart("main");
    app::Options options;
    try {
        options = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& e) {
        std::cerr << "plimbo: " << e.what() << "; see plimbo --help\n";
        return 2;
    }
    if (options.help) {
        std::cout << app::usage();
        return 0;
    }
    if (options.version) {
        std::cout << "plimbo " << PLIMBO_VERSION << "\n"
                  << "saved progress: " << app::settingsFile(app::dataDir(options)).string()
                  << "\n";
        return 0;
    }
    engine::holdDataDirOrExit(app::dataDir(options));
    // Broken game data (a scene file, project.json) ends the run with its message, in a window
    // as headless.
    try {
        // A screenshot needs the renderer, which draws offscreen when there is no display; a
        // script's picture is taken by the driver at its end.
        if (!options.headless || (!options.screenshot.empty() && options.script.empty()))
            return app::runWindowed(options);
        return runHeadless(options);
    } catch (const engine::SceneError& e) {
        engine::log::error(e.what());
        return 1;
    }
}
