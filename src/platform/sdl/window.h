#pragma once
// The game's window and its SDL renderer. Without a display (no DISPLAY or WAYLAND_DISPLAY, or
// a window that cannot be made) it runs on SDL's offscreen video driver with the software
// renderer, so screenshots and tests work on a headless machine.

#include <SDL2/SDL.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdl/window_state.h"

namespace engine::sdl {

struct WindowOptions {
    std::string title = "Plimbo";
    std::optional<WindowState> size;  // window size; unset: as last time, else 1280 x 720
    std::optional<bool> fullscreen;   // desktop fullscreen; unset: as last time
    bool vsync = true;
    bool software = false;            // the software renderer even with a display
    bool offscreen = false;           // never open a visible window
    std::filesystem::path stateFile;  // where the size is remembered; empty: nowhere
};

class Window {
  public:
    // Throws std::runtime_error when neither a window nor an offscreen target can be made.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* sdl() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    bool offscreen() const { return offscreen_; }
    const std::string& rendererName() const { return rendererName_; }

    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen()); }
    bool fullscreen() const;

    // Pixels of the drawing target (larger than the window size on high-DPI screens).
    int drawableWidth() const;
    int drawableHeight() const;
    // Window size in screen coordinates (mouse events come in these).
    int windowWidth() const;
    int windowHeight() const;
    void resize(int width, int height);
    // Waiting for the display's refresh, changed while the game runs.
    void setVsync(bool on);

    void present();
    // Remembers the size now (the destructor does too).
    void saveState() const;

  private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool offscreen_ = false;
    bool ownsVideo_ = false;
    std::string rendererName_;
    std::filesystem::path stateFile_;
    WindowState windowed_;  // the size to come back to from fullscreen
};

}  // namespace engine::sdl
