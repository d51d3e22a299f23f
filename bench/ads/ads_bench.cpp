// The ads' costs. The banner's place is found in every frame a banner is up, from the buttons on
// screen: in a world scene that is a walk over every object (a few thousand). The answers are
// read once per request.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "ads/ad_config.h"
#include "app/game.h"
#include "platform/adsdk/creative.h"
#include "platform/core/log.h"
#include "platform/sdl/ad_view.h"
#include "platform/ui/button.h"

namespace {

// The real game headless at a world scene, in a data folder of its own.
struct World {
    explicit World(const char* scene, int level) {
        engine::log::setLevel(engine::log::Level::Error);
        dir = std::filesystem::temp_directory_path() /
              ("plimbo-ads-bench-" + std::to_string(::getpid()));
        app::Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.level = level;
        o.server = "http://127.0.0.1:9/";
        game = std::make_unique<app::Game>(o);
        game->start(scene);
        game->frame();
        // In the run, with the HUD's buttons up.
        if (auto* tap = game->engine().resolve("tapArea")) tap->get<engine::Button>()->click();
        for (int i = 0; i < 5; ++i)
            game->frame();
    }
    ~World() {
        game.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::unique_ptr<app::Game> game;
};

void BM_BannerPlaceInAWorld(benchmark::State& state) {
    World w("1stScene", 11);
    auto& e = w.game->engine();
    const engine::sdl::AdLayout layout{float(e.screen().width), float(e.screen().height)};
    size_t objects = e.objects().size(), buttons = 0;
    for (auto _ : state) {
        auto rects = engine::sdl::buttonRects(e);
        buttons = rects.size();
        benchmark::DoNotOptimize(layout.banner(false, rects));
    }
    state.counters["objects"] = double(objects);
    state.counters["buttons"] = double(buttons);
}
BENCHMARK(BM_BannerPlaceInAWorld)->Unit(benchmark::kMicrosecond);

void BM_FillAnswer(benchmark::State& state) {
    const std::string answer =
        R"({"creative":{"accent":"#4FC3F7","background":"#0F2740","click":"https://plimbo.example/get",)"
        R"("duration":15,"foreground":"#FFFFFF","text":"A second swipe in mid-air clears the widest )"
        R"(gaps. The beach world needs both.","title":"Jump twice, land once"},"fill":true,)"
        R"("impression":"dceb1e220fc715da16330a61081fed9d"})";
    for (auto _ : state)
        benchmark::DoNotOptimize(
            engine::adsdk::parseFillAnswer(answer, engine::adsdk::AdFormat::Rewarded));
}
BENCHMARK(BM_FillAnswer);

void BM_InterstitialAnswer(benchmark::State& state) {
    for (auto _ : state) {
        int type = 1;
        std::vector<int> ids;
        ads::parseInterstitial("6#3#1#4#5~1", type, ids);
        benchmark::DoNotOptimize(ids);
    }
}
BENCHMARK(BM_InterstitialAnswer);

}  // namespace
