// The game in a real window (OpenGL where the display has it; without a display the benchmark
// runs its own Xvfb, where Mesa rasterizes on the CPU):
// - start-up and closing, side by side with a bare SDL program that opens a window and presents
//   once: milliseconds from spawning the process to its first presented frame (the line "first
//   frame presented" on its standard error) and from there to the process's end; the game with
//   a warm art cache (painted on an earlier start) and a cold one (no art cached); where the
//   milliseconds of one start go, stage by stage, the game logs with PLIMBO_TRACE_START=1;
// - a frame of autoplayed play in three scenes, no vsync: wall time, the main thread's CPU time
//   and the CPU time of all threads, as the game reports them when it closes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// An X server of our own when there is no display, for the whole run.
struct Display {
    std::string name;
    pid_t server = 0;
    Display() {
        if (const char* d = std::getenv("DISPLAY"); d && *d) {
            name = d;
            return;
        }
        for (int n = 90; n < 140; ++n)
            if (!fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
                name = ":" + std::to_string(n);
                break;
            }
        std::string xvfb = "/usr/bin/Xvfb";
        if (name.empty() || !fs::exists(xvfb)) {
            name.clear();
            return;
        }
        std::vector<std::string> args = {xvfb,           name,        "-screen", "0",
                                         "1920x1080x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&server, xvfb.c_str(), &fa, nullptr, argv.data(), environ) != 0) {
            name.clear();
            server = 0;
        }
        posix_spawn_file_actions_destroy(&fa);
        for (int i = 0; i < 100 && !name.empty(); ++i) {
            if (fs::exists("/tmp/.X11-unix/X" + name.substr(1))) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    ~Display() {
        if (server > 0) {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }
};

Display& display() {
    static Display d;
    return d;
}

struct Timing {
    bool ok = false;
    double toFirstFrame = 0, toExit = 0;
    std::string output;  // what the child wrote on its standard error
};

// Runs argv with these extra environment entries; times the marker line and the exit.
Timing run(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<std::string> envs(env);
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        std::string key = kv.substr(0, kv.find('='));
        bool overridden = false;
        for (auto& mine : env)
            overridden |= mine.rfind(key + "=", 0) == 0;
        if (!overridden) envs.push_back(kv);
    }
    std::vector<char*> argv, envp;
    std::vector<std::string> a(args);
    for (auto& s : a)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : envs)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return {};
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, fds[1], 2);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    pid_t pid = 0;
    const auto t0 = Clock::now();
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    Timing t;
    if (rc != 0) {
        close(fds[0]);
        return t;
    }
    std::string seen;
    Clock::time_point first{};
    char buf[4096];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 20'000) <= 0) break;  // a child that hangs is not timed
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        seen.append(buf, size_t(n));
        if (first == Clock::time_point{} && seen.find("first frame presented") != std::string::npos)
            first = Clock::now();
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto t2 = Clock::now();
    if (first == Clock::time_point{} || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return t;
    return {true, ms(first - t0), ms(t2 - first), seen};
}

enum class Start { Bare, Warm, Cold };

bool hasArtCache(const fs::path& dir) {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".bin") return true;
    return false;
}

void BM_WindowStart(benchmark::State& state, Start kind) {
    Display& d = display();
    if (d.name.empty()) {
        state.SkipWithError("no display and no Xvfb to open windows on");
        return;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("plimbo-window-start-" + std::to_string(getpid()));
    const fs::path data = dir / "data", warm = dir / "warm-cache";
    fs::create_directories(data);
    std::vector<std::string> env = {"DISPLAY=" + d.name, "SDL_AUDIODRIVER=dummy",
                                    "XDG_CONFIG_HOME=" + (dir / "config").string()};
    std::vector<std::string> args = {PLIMBO_EXE, "--frames", "1", "--data-dir", data.string()};
    if (kind == Start::Bare) args = {BARE_WINDOW_EXE};
    // One cache folder for all: the GL driver keeps its compiled shaders there too, as on any
    // machine that has run a GL program before. A cold start finds no art of the game's in it.
    env.push_back("XDG_CACHE_HOME=" + warm.string());
    // The first start makes the settings and both caches; it is not timed. The game does not
    // wait at exit for its art to be cached, so this one runs until the cache is there.
    std::vector<std::string> first = args;
    if (kind != Start::Bare) first[2] = "300";
    if (!run(first, env).ok) {
        state.SkipWithError("the program did not start in a window");
        return;
    }
    if (kind != Start::Bare && !hasArtCache(warm / "plimbo")) {
        state.SkipWithError("the first start left no art cache behind");
        return;
    }
    double toFirst = 0, exit = 0;
    int n = 0;
    for (auto _ : state) {
        if (kind == Start::Cold) fs::remove_all(warm / "plimbo");
        Timing t = run(args, env);
        if (!t.ok) {
            state.SkipWithError("a start did not present its first frame");
            break;
        }
        state.SetIterationTime((t.toFirstFrame + t.toExit) / 1e3);
        toFirst += t.toFirstFrame;
        exit += t.toExit;
        ++n;
    }
    fs::remove_all(dir);
    if (n == 0) return;
    state.counters["first_frame_ms"] = toFirst / n;
    state.counters["exit_ms"] = exit / n;
}
BENCHMARK_CAPTURE(BM_WindowStart, bare_sdl, Start::Bare)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_WindowStart, game_warm_cache, Start::Warm)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(BM_WindowStart, game_cold_cache, Start::Cold)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

struct Scene {
    const char* name;
    int level;
};

void BM_WindowFrame(benchmark::State& state, Scene scene) {
    Display& d = display();
    if (d.name.empty()) {
        state.SkipWithError("no display and no Xvfb to open windows on");
        return;
    }
    const fs::path dir =
        fs::temp_directory_path() / ("plimbo-window-frame-" + std::to_string(getpid()));
    std::vector<std::string> env = {"DISPLAY=" + d.name, "SDL_AUDIODRIVER=dummy",
                                    "XDG_CONFIG_HOME=" + (dir / "config").string(),
                                    "XDG_CACHE_HOME=" + (dir / "cache").string()};
    std::vector<std::string> args = {PLIMBO_EXE,
                                     "--scene",
                                     scene.name,
                                     "--level",
                                     std::to_string(scene.level),
                                     "--autoplay",
                                     "--no-vsync",
                                     "--frames",
                                     "660",
                                     "--data-dir",
                                     (dir / "data").string()};
    double wall = 0, main = 0, all = 0;
    int n = 0;
    for (auto _ : state) {
        Timing t = run(args, env);
        double w = 0, m = 0, a = 0;
        size_t at = t.output.find("a frame took");
        if (!t.ok || at == std::string::npos ||
            std::sscanf(t.output.c_str() + at,
                        "a frame took %lf ms, %lf ms of main-thread CPU, %lf ms of CPU in all", &w,
                        &m, &a) != 3) {
            state.SkipWithError("the game did not report its frames");
            break;
        }
        state.SetIterationTime(w / 1e3);
        wall += w, main += m, all += a;
        ++n;
    }
    fs::remove_all(dir);
    if (n == 0) return;
    state.counters["wall_ms"] = wall / n;
    state.counters["main_thread_cpu_ms"] = main / n;
    state.counters["all_threads_cpu_ms"] = all / n;
}
BENCHMARK_CAPTURE(BM_WindowFrame, base, Scene{"1stScene", 12})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_WindowFrame, night, Scene{"4thScene", 17})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(BM_WindowFrame, rain, Scene{"2ndScene", 8})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
