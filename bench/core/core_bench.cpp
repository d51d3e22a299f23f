// Frame cost of the engine core: a scene of 1,000 objects, and frames with many waiting routines.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/core/engine.h"

namespace {

struct Spinner : engine::Behaviour {
    void update() override {
        auto& t = transform();
        t.setLocalPosition(t.localPosition() + engine::Vec3{engine().deltaTime(), 0, 0});
    }
};

struct Sleeper : engine::Behaviour {
    engine::Routine sleep() { co_await engine::wait(1e9); }
};

std::unique_ptr<engine::Engine> emptyEngine() {
    return std::make_unique<engine::Engine>(std::filesystem::temp_directory_path());
}

// 1,000 objects in a shallow tree (100 groups of 10), each with a behaviour that moves it.
void BM_FrameOf1000Objects(benchmark::State& state) {
    auto e = emptyEngine();
    for (int g = 0; g < 100; ++g) {
        auto* group = e->createObject("group" + std::to_string(g));
        for (int i = 0; i < 9; ++i)
            e->createObject("item", group)->add<Spinner>();
        group->add<Spinner>();
    }
    e->step();
    for (auto _ : state)
        e->step();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameOf1000Objects);

// The same frame with N routines waiting on a time far ahead: the cost must not grow with N.
void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    auto e = emptyEngine();
    auto* o = e->createObject("sleepers");
    auto& s = o->add<Sleeper>();
    for (int64_t i = 0; i < state.range(0); ++i)
        s.startRoutine(s.sleep());
    for (int i = 0; i < 100; ++i)
        e->createObject("item")->add<Spinner>();
    e->step();
    for (auto _ : state)
        e->step();
    state.counters["routines"] = double(e->scheduler().routineCount());
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(0)->Arg(100000);

}  // namespace
