/*
 * Opens the window and renderer by trying the best choice first and stepping down: the visible
 * display, then the offscreen driver; the accelerated renderer, then the software one. The
 * constructor starts SDL's video, makes the window and then the renderer, and the destructor saves
 * the window state before it takes these down in reverse. The size to return to from fullscreen is
 * kept in windowed_, while the current sizes and the fullscreen flag are asked of SDL each time.
 */
#include "platform/sdl/window.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/core/log.h"
#include "platform/sdl/start_trace.h"

namespace engine::sdl {

namespace {
bool displayPresent() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (x && *x) || (w && *w);
}

bool startVideo(bool offscreen) {
    // The override priority is needed because a hint of normal priority gives way to
    // SDL_VIDEODRIVER in the environment.
    if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// Asks SDL for the driver in use, since SDL_VIDEODRIVER can also choose the offscreen one without
// any option being set.
bool onOffscreenDriver() {
    const char* d = SDL_GetCurrentVideoDriver();
    return d && std::string(d) == "offscreen";
}
}  // namespace

Window::Window(const WindowOptions& o) : stateFile_(o.stateFile) {
    WindowState state;
    std::optional<WindowState> remembered;
    if (!o.stateFile.empty()) remembered = loadWindowState(o.stateFile);
    if (remembered) state = *remembered;
    // Options win over the remembered state. Only width and height are taken from o.size; its
    // fullscreen flag is ignored, as o.fullscreen decides that.
    if (o.size) state.width = o.size->width, state.height = o.size->height;
    if (o.fullscreen) state.fullscreen = *o.fullscreen;
    // Set even for a start in fullscreen, so that saveState has a windowed size to write.
    windowed_ = state;

    // The video driver: what the environment asks for, else offscreen without a display.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool offscreen = o.offscreen || (!asked && !displayPresent());
    if (!startVideo(offscreen)) {
        // Copied at once, because later SDL calls may replace the error text.
        std::string why = SDL_GetError();
        if (offscreen) throw std::runtime_error("no video: " + why);
        log::warn("window: no display (", why, "); drawing offscreen");
        offscreen = true;
        if (!startVideo(true)) throw std::runtime_error(std::string("no video: ") + SDL_GetError());
    }
    ownsVideo_ = true;
    traceStart("video started");

    // "0" on a hint that disables keeps high-DPI on; the window flag below asks for it as well.
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (state.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (o.offscreen) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               state.width, state.height, flags);
    if (!window_ && !onOffscreenDriver()) {
        log::warn("window: cannot open a window (", SDL_GetError(), "); drawing offscreen");
        // Video must stop first: starting a subsystem that already runs only raises its count and
        // would keep the old driver.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        if (!startVideo(true)) throw std::runtime_error(std::string("no video: ") + SDL_GetError());
        window_ = SDL_CreateWindow(o.title.c_str(), 0, 0, state.width, state.height,
                                   flags & ~Uint32(SDL_WINDOW_FULLSCREEN_DESKTOP));
    }
    if (!window_) throw std::runtime_error(std::string("cannot make a window: ") + SDL_GetError());
    offscreen_ = onOffscreenDriver();
    traceStart("window made");

    // Offscreen there is nothing to accelerate; the software renderer reads back exactly. Its
    // window surface must not go through a GL texture either: SDL would spend some 50 ms
    // looking for a GL driver that is not there.
    bool software = o.software || offscreen_;
    if (offscreen_) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 rflags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    // Vsync is asked for only with the accelerated renderer; the software fallback below drops it
    // too.
    if (o.vsync && !software) rflags |= SDL_RENDERER_PRESENTVSYNC;
    renderer_ = SDL_CreateRenderer(window_, -1, rflags);
    if (!renderer_ && !software) {
        log::warn("window: no accelerated renderer (", SDL_GetError(), "); using the software one");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        SDL_DestroyWindow(window_);
        throw std::runtime_error(std::string("cannot make a renderer: ") + SDL_GetError());
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // Name and vsync in the log are what SDL reports for the renderer made, which may differ from
    // what was asked.
    rendererName_ = info.name ? info.name : "?";
    log::info("window: ", windowWidth(), "x", windowHeight(), " (", drawableWidth(), "x",
              drawableHeight(), " pixels), ", SDL_GetCurrentVideoDriver(), " video, ",
              rendererName_, " renderer",
              (info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : "");
}

Window::~Window() {
    // Must come first, as it reads size and flags from the live window.
    saveState();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::saveState() const {
    if (stateFile_.empty() || !window_) return;
    // In fullscreen the noted size is written, not the screen's. A 1280x720 window made fullscreen
    // on a 1920x1080 screen is saved as 1280x720 with the flag set.
    WindowState s = windowed_;
    s.fullscreen = fullscreen();
    if (!s.fullscreen) SDL_GetWindowSize(window_, &s.width, &s.height);
    saveWindowState(stateFile_, s);
}

bool Window::fullscreen() const {
    // The constant has more than one bit, one of them shared with plain fullscreen, so the whole
    // mask is compared.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
           SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::setFullscreen(bool on) {
    if (on == fullscreen()) return;
    // Noted before the switch; afterwards SDL would give the fullscreen size.
    if (on) SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::warn("window: fullscreen ", on ? "on" : "off", " failed: ", SDL_GetError());
}

// In pixels: a 1280 wide window on a display with scale 2 gives 2560 here and 1280 from
// windowWidth.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

int Window::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}

int Window::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}

// windowed_ needs no update here, since saving in windowed mode asks SDL for the size.
void Window::resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
}

void Window::setVsync(bool on) {
    // A renderer that refuses the change costs a warning only, and the game goes on.
    if (SDL_RenderSetVSync(renderer_, on ? 1 : 0) != 0)
        log::warn("window: vsync ", on ? "on" : "off", " failed: ", SDL_GetError());
}

void Window::present() {
    SDL_RenderPresent(renderer_);
}

}  // namespace engine::sdl
