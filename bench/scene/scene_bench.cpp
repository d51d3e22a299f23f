// Scene files in and out: loading must cost in proportion to the file, whatever its shape, and
// leaving a scene in proportion to its objects.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.h"

namespace {
namespace fs = std::filesystem;

// A data folder of its own for each run, removed at the end.
struct Folder {
    fs::path dir = fs::temp_directory_path() / ("plimbo-bench-scene-" + std::to_string(getpid()));
    Folder() { fs::create_directories(dir / "scenes"); }
    ~Folder() { fs::remove_all(dir); }
    void scene(const std::string& name, const std::string& objects) {
        std::ofstream(dir / "scenes" / (name + ".json")) << "{\"objects\": " << objects << "}";
    }
};

// n objects in chains of the given depth: the same file size for every depth.
std::string chains(int64_t n, int64_t depth) {
    std::string s = "[";
    for (int64_t made = 0; made < n; made += depth) {
        if (made) s += ",";
        int64_t d = std::min(depth, n - made);
        for (int64_t i = 0; i < d; ++i)
            s += R"({"name": "o", "position": [1, 2, 3], "children": [)";
        for (int64_t i = 0; i < d; ++i)
            s += "]}";
    }
    return s + "]";
}

// Loading 4,096 objects as chains 1, 8 or 64 levels deep: the time must not grow with depth.
void BM_LoadByDepth(benchmark::State& state) {
    Folder f;
    f.scene("s", chains(4096, state.range(0)));
    f.scene("empty", "[]");
    engine::Engine e(f.dir);
    for (auto _ : state) {
        e.loadSceneNow("s");
        state.PauseTiming();
        e.loadSceneNow("empty");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 4096);
}
BENCHMARK(BM_LoadByDepth)->Arg(1)->Arg(8)->Arg(64)->Unit(benchmark::kMillisecond);

// Leaving a scene of N root objects: the time per object must stay the same as N grows.
void BM_LeaveSceneOfRoots(benchmark::State& state) {
    Folder f;
    f.scene("s", chains(state.range(0), 1));
    f.scene("empty", "[]");
    engine::Engine e(f.dir);
    for (auto _ : state) {
        state.PauseTiming();
        e.loadSceneNow("s");
        state.ResumeTiming();
        e.loadSceneNow("empty");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LeaveSceneOfRoots)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
