// Main-thread cost of the store on a real file: the writer thread commits in the background.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "platform/settings/settings.h"

namespace {
namespace fs = std::filesystem;

class BenchStore {
  public:
    BenchStore() {
        std::string tmpl = (fs::temp_directory_path() / "plimbo-bench-XXXXXX").string();
        dir_ = mkdtemp(tmpl.data()) ? tmpl : throw std::runtime_error("mkdtemp failed");
        store = engine::Settings::open(dir_ / "settings.sqlite");
        store->setInt("Total_Coins", 40);
        store->setInt("Total_Hearts", 2);
        for (int i = 0; i < 16; ++i)
            store->setInt("key" + std::to_string(i), 0);
        store->flush();
    }
    ~BenchStore() {
        store.reset();
        fs::remove_all(dir_);
    }
    std::shared_ptr<engine::Settings> store;

  private:
    fs::path dir_;
};

void reportTransactions(benchmark::State& state, engine::Settings& s) {
    s.flush();
    state.counters["transactions"] = double(s.stats().transactions);
}

// set() of the value the key already holds.
void BM_SetUnchanged(benchmark::State& state) {
    BenchStore b;
    for (auto _ : state)
        b.store->setInt("Total_Coins", 40);
}
BENCHMARK(BM_SetUnchanged);

// The coin holder's frame while nothing changes: both counts, then the end of frame.
void BM_FrameUnchanged(benchmark::State& state) {
    BenchStore b;
    for (auto _ : state) {
        b.store->setInt("Total_Coins", 40);
        b.store->setInt("Total_Hearts", 2);
        b.store->commitFrame();
    }
    reportTransactions(state, *b.store);
}
BENCHMARK(BM_FrameUnchanged);

// set() of a new value, several times within one frame (no hand-over in between).
void BM_SetChangedWithinFrame(benchmark::State& state) {
    BenchStore b;
    int v = 0;
    for (auto _ : state)
        b.store->setInt("Total_Coins", ++v);
    reportTransactions(state, *b.store);
}
BENCHMARK(BM_SetChangedWithinFrame);

// One changed value per frame, including that frame's commitFrame().
template <class Write>
void changedFrames(benchmark::State& state, Write write) {
    BenchStore b;
    int v = 0;
    for (auto _ : state) {
        write(*b.store, ++v);
        b.store->commitFrame();
    }
    reportTransactions(state, *b.store);
}

void BM_FrameOneChangedInt(benchmark::State& state) {
    changedFrames(state, [](engine::Settings& s, int v) { s.setInt("Total_Coins", v); });
}
BENCHMARK(BM_FrameOneChangedInt);

// A text such as the daily bonus time.
void BM_FrameOneChangedString(benchmark::State& state) {
    changedFrames(state, [](engine::Settings& s, int v) {
        s.setString("CurDate3", "-8584000000000000000" + std::to_string(v));
    });
}
BENCHMARK(BM_FrameOneChangedString);

// commitFrame() alone, with range(0) keys changed in the frame.
void BM_CommitFrame(benchmark::State& state) {
    BenchStore b;
    const int keys = int(state.range(0));
    std::vector<std::string> names;
    for (int i = 0; i < keys; ++i)
        names.push_back("key" + std::to_string(i));
    int v = 0;
    for (auto _ : state) {
        ++v;
        for (auto& n : names)
            b.store->setInt(n, v);
        auto start = std::chrono::steady_clock::now();
        b.store->commitFrame();
        auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    reportTransactions(state, *b.store);
}
BENCHMARK(BM_CommitFrame)->Arg(1)->Arg(3)->Arg(8)->UseManualTime();

}  // namespace
