#pragma once
// The options page's window settings on the desktop window: fullscreen, vsync and the window's
// size (a share of 1280x720). They are applied when they change and once at the start, where
// the command line's --fullscreen or --window win for that run; F11 and Alt+Enter change the
// fullscreen option as the page's switch does.

namespace engine {
class Settings;
}
namespace engine::sdl {
class Window;
}

namespace app {

class DisplayOptions {
  public:
    // fromCommandLine: the window's size or fullscreen was given for this run.
    DisplayOptions(engine::sdl::Window& window, engine::Settings& prefs, bool fromCommandLine);
    // Once a frame.
    void frame();

  private:
    engine::sdl::Window& window_;
    engine::Settings& prefs_;
    int fullscreen_ = -1, vsync_ = -1, size_ = -1;  // as last applied
};

}  // namespace app
