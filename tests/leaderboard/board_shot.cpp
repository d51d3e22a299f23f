// Draws the leaderboard screen to look at it by eye:
//   board_shot OUT.png WIDTHxHEIGHT SERVER_URL [BUTTON ...]
// The game runs headless in a fresh data folder, waits in real time until the download has
// ended, presses the buttons in order, and draws the last frame offscreen.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "app/game.h"
#include "leaderboard/ScoreUI.h"
#include "platform/sdl/frontend.h"
#include "platform/ui/button.h"

int main(int argc, char** argv) {
    int w = 0, h = 0;
    if (argc < 4 || std::sscanf(argv[2], "%dx%d", &w, &h) != 2) {
        std::fprintf(stderr, "usage: board_shot OUT.png WIDTHxHEIGHT SERVER_URL [BUTTON ...]\n");
        return 2;
    }
    auto dir = std::filesystem::temp_directory_path() /
               ("plimbo-board-shot-" + std::to_string(::getpid()));
    app::Options o;
    o.headless = true;
    o.dataDir = dir.string();
    o.server = argv[3];
    app::Game game(o);
    engine::sdl::FrontendOptions fo;
    fo.window.offscreen = true;
    fo.window.size = engine::sdl::WindowState{w, h, false};
    engine::sdl::Frontend fe(fo);
    auto& e = game.engine();
    fe.attach(e);
    e.screen().width = w;
    e.screen().height = h;
    game.gui().setTextureSizes(engine::sdl::guiTextureSizes());
    game.start("LeaderBoard");
    auto* board = e.find("UI Root")->get<ScoreUI>();
    for (int i = 0; i < 5000 && !board->AllClickEvent && !board->ResponseFail; ++i) {
        game.frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (int i = 4; i < argc; ++i)
        if (auto* o = e.find(argv[i]); o && o->get<engine::Button>())
            o->get<engine::Button>()->click();
    game.frame();
    fe.render(e);
    fe.runGui(e, game.gui());
    fe.present(argv[1]);
    std::filesystem::remove_all(dir);
    return 0;
}
