// The options page's window settings on a real (offscreen) window: applied when they change,
// F11 changing the option, the command line winning at the start.

#include <gtest/gtest.h>

#include "app/display_options.h"
#include "platform/sdl/window.h"
#include "platform/settings/settings.h"
#include "state/options.h"

namespace uxtest {
namespace {

// Gives each test its own window of 1280 by 720 and settings held in memory, so no stored option
// leaks in. A test writes an option or changes the window, then calls DisplayOptions::frame, which
// brings the two into line; the checks come after that call.
class Display : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::sdl::WindowOptions o;
        o.offscreen = true;
        o.size = engine::sdl::WindowState{1280, 720, false};
        window = std::make_unique<engine::sdl::Window>(o);
    }
    std::shared_ptr<engine::Settings> prefs = engine::Settings::openInMemory();
    std::unique_ptr<engine::sdl::Window> window;
};

TEST_F(Display, TheWindowSizeFollowsItsOptionAndTheCommandLineWinsAtTheStart) {
    options::write(*prefs, options::kWindowSize, 50);
    app::DisplayOptions fromLine(*window, *prefs, true);
    fromLine.frame();
    EXPECT_EQ(window->windowWidth(), 1280) << "--window was given for this run";
    app::DisplayOptions display(*window, *prefs, false);
    display.frame();
    // The percentage is of 1280 by 720, not of the current size: 50 gives 640 by 360, and 75 then
    // gives 960, not 480.
    EXPECT_EQ(window->windowWidth(), 640);
    EXPECT_EQ(window->windowHeight(), 360);
    options::write(*prefs, options::kWindowSize, 75);
    display.frame();
    EXPECT_EQ(window->windowWidth(), 960);
}

TEST_F(Display, FullscreenFollowsItsOptionAndF11ChangesTheOption) {
    app::DisplayOptions display(*window, *prefs, false);
    display.frame();
    EXPECT_EQ(options::read(*prefs, options::kFullscreen), 0);
    options::write(*prefs, options::kFullscreen, 1);
    display.frame();
    if (!window->fullscreen()) GTEST_SKIP() << "this video driver has no fullscreen";
    window->toggleFullscreen();  // F11
    // The option still says 1 here, so frame must take the window's new state over instead of
    // forcing fullscreen back.
    display.frame();
    EXPECT_FALSE(window->fullscreen());
    EXPECT_EQ(options::read(*prefs, options::kFullscreen), 0);
}

}  // namespace
}  // namespace uxtest
