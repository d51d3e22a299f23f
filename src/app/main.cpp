// plimbo: the game, in a window or headless.

#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game.h"
#include "app/level_map.h"
#include "app/options.h"
#include "app/script.h"
#include "app/window_run.h"
#include "platform/core/config.h"
#include "platform/core/log.h"

namespace {

// --autoplay and --map: play the level to its goal, print the outcome as one JSON line.
int runAutoplay(app::Game& game) {
    constexpr double kGiveUpSeconds = 600;
    const auto& o = game.options();
    app::LevelMap map(game.engine());
    auto result = app::playLevel(game, kGiveUpSeconds, [&] {
        if (!o.map.empty()) map.record();
    });
    std::cout << app::toJsonLine(result) << std::endl;
    if (!o.map.empty()) try {
            map.write(o.map, app::Autoplayer::of(game.engine()));
        } catch (const std::exception& e) {
            engine::log::error(e.what());
            return 1;
        }
    return result.completed ? 0 : 1;
}

int runHeadless(app::Game& game) {
    const auto& o = game.options();
    if (o.autoplay || !o.map.empty()) return runAutoplay(game);
    for (int64_t i = 0; !o.frames || i < *o.frames; ++i) {
        if (game.engine().quitRequested()) break;
        game.frame();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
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
    // A screenshot needs the renderer, which draws offscreen when there is no display.
    if (!options.headless || !options.screenshot.empty()) return app::runWindowed(options);
    // The whole script is checked before the game starts.
    std::optional<app::Script> script;
    if (!options.script.empty() && !(script = app::loadScript(options.script, std::cerr))) return 1;
    try {
        app::Game game(options);
        // A script whose first command loads a scene starts there instead of at the start scene.
        bool skipStart = script && options.scene.empty() && !script->commands.empty() &&
                         std::string_view(script->commands.front().row->name) == "scene";
        if (skipStart)
            game.makePersistentObjects();
        else
            game.start(game.startScene());
        if (script) return app::ScriptDriver(game).run(*script, std::cout, std::cerr);
        return runHeadless(game);
    } catch (const engine::SceneError& e) {
        engine::log::error(e.what());
        return 1;
    }
}
