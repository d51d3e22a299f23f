// The game in a window leaves without taking itself apart: what must outlast it (the saved
// progress, the window's size, the screenshot asked for) is on disk when the process is gone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sdl/window_state.h"
#include "platform/settings/settings.h"
#include "support/engine_fixture.h"

namespace {
namespace fs = std::filesystem;

TEST(WindowExit, ProgressWindowSizeAndScreenshotOutlastTheProcess) {
    coretest::DataDir dir;
    const fs::path shot = dir.path() / "shot.png", data = dir.path() / "data";
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy XDG_CACHE_HOME='") +
                      (dir.path() / "cache").string() +
                      "' '" PLIMBO_EXE
                      "' --scene 1stScene --level 12 --autoplay --frames 300 --window 400x300"
                      " --data-dir '" +
                      data.string() + "' --screenshot '" + shot.string() + "' 2>/dev/null";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    EXPECT_GT(fs::file_size(shot), 1000u);
    EXPECT_EQ(engine::sdl::loadWindowState(data / "window.txt"),
              (engine::sdl::WindowState{400, 300, false}));
    auto settings = engine::Settings::open(data / std::string(engine::kSettingsFileName));
    EXPECT_GT(settings->getInt("Total_Coins"), 0) << "the coins of the run were saved";
}

}  // namespace
