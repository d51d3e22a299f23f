// Draws the real game after a driver script, to look at the menu scenes by eye:
//   menu_shot OUT.png WIDTHxHEIGHT SCRIPT
// The game runs headless in a fresh data folder; the last frame is drawn offscreen.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/game.h"
#include "app/script.h"
#include "platform/adsdk/desktop_ads.h"
#include "platform/sdl/ad_view.h"
#include "platform/sdl/frontend.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: menu_shot OUT.png WIDTHxHEIGHT SCRIPT\n");
        return 2;
    }
    int w = 0, h = 0;
    if (std::sscanf(argv[2], "%dx%d", &w, &h) != 2 || w < 320 || h < 200) {
        std::fprintf(stderr, "menu_shot: size \"%s\" is not WIDTHxHEIGHT\n", argv[2]);
        return 2;
    }
    auto dir =
        std::filesystem::temp_directory_path() / ("plimbo-menu-shot-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    app::Options o;
    o.headless = true;
    o.dataDir = dir.string();
    app::Game game(o);
    engine::sdl::FrontendOptions fo;
    fo.window.offscreen = true;
    fo.window.size = engine::sdl::WindowState{w, h, false};
    engine::sdl::Frontend fe(fo);
    fe.attach(game.engine());
    game.engine().screen().width = w;
    game.engine().screen().height = h;
    game.gui().setTextureSizes(engine::sdl::guiTextureSizes());
    game.start(game.startScene());
    app::ScriptDriver driver(game);
    int status = driver.run(argv[3], std::cout, std::cerr);
    auto& e = game.engine();
    e.step();
    fe.render(e);
    fe.runGui(e, game.gui());
    // The desktop ad networks' ads over it, as the window draws them.
    engine::sdl::AdView().draw(fe.overlay(), e.require<engine::adsdk::DesktopAds>(), e);
    fe.present(argv[1]);
    std::filesystem::remove_all(dir);
    return status;
}
