// Drawing the real game: CPU time of a frame of "1stScene" during play at 1280x720, against a
// bare clear-and-present loop on the same renderer, measured in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "../sdl/frame_vs_bare.h"
#include "app/autoplay.h"
#include "app/game.h"
#include "platform/sdl/frontend.h"

namespace {

void BM_RealSceneFrameVsBareFrame(benchmark::State& state) {
    engine::sdl::FrontendOptions fo;
    fo.window.offscreen = true;
    fo.window.size = engine::sdl::WindowState{1280, 720, false};
    engine::sdl::Frontend fe(fo);
    app::Options o;
    o.headless = true;
    o.scene = "1stScene";
    o.level = 12;
    o.dataDir = std::filesystem::temp_directory_path() / "plimbo-render-bench";
    app::Game game(o);
    auto& e = game.engine();
    fe.attach(e);
    game.start("1stScene");
    app::Autoplayer::of(e).setEnabled(true);
    for (int i = 0; i < 300; ++i)
        game.frame();  // into the run
    benchutil::frameVsBare(state, fe.window().renderer(), [&] {
        game.frame();
        fe.render(e);
        fe.runGui(e, game.gui());
        fe.present();
    });
    state.counters["draw_calls"] = fe.renderer().stats().drawCalls;
    state.counters["sprites"] = fe.renderer().stats().sprites;
}
BENCHMARK(BM_RealSceneFrameVsBareFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

}  // namespace
