#include "app/display_options.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/window.h"
#include "platform/settings/settings.h"
#include "state/options.h"

namespace app {

namespace {
constexpr int kBaseWidth = 1280, kBaseHeight = 720;
}

DisplayOptions::DisplayOptions(engine::sdl::Window& window, engine::Settings& prefs,
                               bool fromCommandLine)
    : window_(window), prefs_(prefs) {
    // What this run's window already is counts as applied; a stored option differs only when
    // the player chose it on the options page.
    vsync_ = 1;
    if (fromCommandLine || !options::stored(prefs_, options::kWindowSize))
        size_ = options::read(prefs_, options::kWindowSize);
    if (fromCommandLine || !options::stored(prefs_, options::kFullscreen)) {
        fullscreen_ = window_.fullscreen() ? 1 : 0;
        options::write(prefs_, options::kFullscreen, fullscreen_);
    }
}

void DisplayOptions::frame() {
    // F11 and Alt+Enter change the window itself: the option follows.
    const int now = window_.fullscreen() ? 1 : 0;
    if (fullscreen_ >= 0 && now != fullscreen_) {
        fullscreen_ = now;
        options::write(prefs_, options::kFullscreen, now);
    }
    if (int fs = options::read(prefs_, options::kFullscreen); fs != fullscreen_) {
        window_.setFullscreen(fs != 0);
        fullscreen_ = fs;
    }
    if (int v = options::read(prefs_, options::kVsync); v != vsync_) {
        window_.setVsync(v != 0);
        vsync_ = v;
    }
    if (int share = options::read(prefs_, options::kWindowSize); share != size_) {
        size_ = share;
        if (!window_.fullscreen()) {
            // Never larger than the screen the window is on.
            int w = kBaseWidth * share / 100, h = kBaseHeight * share / 100;
            SDL_Rect usable{};
            int display = SDL_GetWindowDisplayIndex(window_.sdl());
            if (display >= 0 && SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0) {
                float fit =
                    std::min({1.0f, float(usable.w) / float(w), float(usable.h) / float(h)});
                w = int(float(w) * fit), h = int(float(h) * fit);
            }
            window_.resize(w, h);
        }
    }
}

}  // namespace app
