// Every level autoplayed from the command line, a process each, as a player or a tool runs it:
// `plimbo --headless --scene S --level N --autoplay`. The wall time counts everything the
// command costs (loading the program, reading the scenes, playing, leaving); the game time is
// the run's "seconds". Each level runs three times and its fastest run counts (the others show
// the machine's noise, not the game's cost).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;

struct Run {
    double wall = 0, seconds = 0;
};

// One run of the command; nothing when it fails or does not complete the level.
std::optional<Run> autoplay(const std::string& scene, int level, const fs::path& data) {
    std::vector<std::string> args = {PLIMBO_EXE,   "--headless", "--scene",
                                     scene,        "--level",    std::to_string(level),
                                     "--autoplay", "--data-dir", data.string()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; rc == 0 && (n = read(out[0], buf, sizeof buf)) > 0;)
        text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return std::nullopt;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    auto line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_object() || !line.value("completed", false)) return std::nullopt;
    return Run{wall, line.value("seconds", 0.0)};
}

struct World {
    const char* scene;
    int first;
};

void BM_AutoplayCommandLine(benchmark::State& state, World w) {
    const fs::path data =
        fs::temp_directory_path() / ("plimbo-cli-bench-" + std::to_string(getpid()));
    double gameSeconds = 0, wall = 0, slowest = 1e300;
    for (auto _ : state) {
        for (int level = w.first; level < w.first + 5; ++level) {
            std::optional<Run> best;
            for (int i = 0; i < 3; ++i) {
                auto r = autoplay(w.scene, level, data);
                if (!r) {
                    fs::remove_all(data);
                    state.SkipWithError(("level " + std::to_string(level) +
                                         " did not complete from the command line")
                                            .c_str());
                    return;
                }
                if (!best || r->wall < best->wall) best = r;
            }
            gameSeconds += best->seconds;
            wall += best->wall;
            slowest = std::min(slowest, best->seconds / best->wall);
        }
    }
    fs::remove_all(data);
    state.counters["x_realtime"] = gameSeconds / wall;
    state.counters["slowest_level_x"] = slowest;
    state.counters["ms_per_level"] = wall / 5 * 1e3;
}
struct Named {
    const char* name;
    World world;
};
constexpr Named kWorlds[] = {{"snow", {"3rdScene", 1}},
                             {"rain", {"2ndScene", 6}},
                             {"base", {"1stScene", 11}},
                             {"night", {"4thScene", 16}},
                             {"beach", {"5thScene", 21}}};

const bool registered = [] {
    for (const auto& w : kWorlds)
        benchmark::RegisterBenchmark((std::string("BM_AutoplayCommandLine/") + w.name).c_str(),
                                     BM_AutoplayCommandLine, w.world)
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    return true;
}();

}  // namespace
