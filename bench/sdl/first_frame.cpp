// Start-up to the first presented frame, as the game does it: SDL and the window (offscreen),
// the art painted and uploaded, a scene built and drawn once. Prints the milliseconds from the
// start of main to the present, then "presented"; bench_sdl runs it as a child process and
// measures from spawning it to that line, which adds loading the program and its libraries.
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "platform/sdl/frontend.h"
#include "platform/ui/gui.h"
#include "support/demo_scene.h"

int main() {
    auto t0 = std::chrono::steady_clock::now();
    engine::log::setLevel(engine::log::Level::Warning);
    auto dir = std::filesystem::temp_directory_path() / "plimbo-first-frame";
    std::filesystem::create_directories(dir);
    engine::sdl::FrontendOptions o;
    o.window.offscreen = true;
    o.window.size = engine::sdl::WindowState{1280, 720, false};
    engine::sdl::Frontend fe(o);
    engine::Engine eng(dir);
    fe.attach(eng);
    sdldemo::buildDemoScene(eng);
    engine::Gui gui;
    fe.pumpEvents(eng);
    eng.step(fe.frameTime());
    fe.render(eng);
    fe.runGui(eng, gui);
    fe.present();
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%.3f art %.3f\npresented\n", ms, fe.artMilliseconds());
    std::fflush(stdout);
    return 0;
}
