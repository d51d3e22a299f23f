#include "scene_run.h"

#include <filesystem>

#include "app/autoplay.h"

namespace {
engine::sdl::FrontendOptions window() {
    engine::sdl::FrontendOptions fo;
    fo.window.offscreen = true;
    fo.window.size = engine::sdl::WindowState{1280, 720, false};
    return fo;
}

app::Options options(const char* scene, int level, const std::string& saveDir) {
    app::Options o;
    o.headless = true;
    o.scene = scene;
    o.level = level;
    o.seed = 1;
    o.dataDir = std::filesystem::temp_directory_path() / saveDir;
    std::filesystem::remove_all(o.dataDir);
    return o;
}
}  // namespace

SceneRun::SceneRun(const char* scene, int level, const std::string& saveDir)
    : frontend(window()), game(options(scene, level, saveDir)) {
    auto& e = engine();
    frontend.attach(e);
    game.start(scene);
    app::Autoplayer::of(e).setEnabled(true);
    for (int i = 0; i < 300; ++i)
        game.frame();  // into the run
    // The art cache may still be written on another thread: its time is not the frame's.
    frontend.finishBackgroundWork();
}
