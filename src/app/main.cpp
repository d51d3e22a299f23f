// plimbo: the game, in a window or headless.

#include <fstream>
#include <iostream>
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
#include "platform/settings/instance_lock.h"

namespace {

// A script whose first command loads a scene starts there instead of at the start scene.
bool scriptStartsWithScene(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        size_t a = line.find_first_not_of(" \t\r");
        if (a == std::string::npos || line[a] == '#') continue;
        return line.compare(a, 6, "scene ") == 0;
    }
    return false;
}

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
    if (!o.script.empty()) {
        app::ScriptDriver driver(game);
        return driver.run(o.script, std::cout, std::cerr);
    }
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
    engine::holdDataDirOrExit(app::dataDir(options));
    // A screenshot needs the renderer, which draws offscreen when there is no display.
    if (!options.headless || !options.screenshot.empty()) return app::runWindowed(options);
    try {
        app::Game game(options);
        bool skipStart = !options.script.empty() && options.scene.empty() &&
                         scriptStartsWithScene(options.script);
        if (skipStart)
            game.makePersistentObjects();
        else
            game.start(game.startScene());
        return runHeadless(game);
    } catch (const engine::SceneError& e) {
        engine::log::error(e.what());
        return 1;
    }
}
