#include "platform/sdl/frontend.h"

#include <algorithm>
#include <chrono>

#include "platform/core/engine.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/screenshot.h"
#include "platform/sdl/start_trace.h"
#include "platform/ui/gui.h"

#ifndef PLIMBO_FONT
#define PLIMBO_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace engine::sdl {

std::function<Vec2(const std::string&)> guiTextureSizes() {
    return [](const std::string& name) { return artSize(name).value_or(Vec2{128, 64}); };
}

Frontend::Frontend(FrontendOptions o) {
    // Events first: the window needs them. Gamepads are looked for once the first frame is out.
    traceStart("front end starts");
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) ownsEvents_ = true;
    traceStart("events started");
    auto t0 = std::chrono::steady_clock::now();
    // The art is read (or painted) and packed into pages while SDL makes the window and its
    // renderer, which takes it a good part of the start-up. Nothing waits for it until a
    // picture is drawn: the first frames, under the splash view, draw none.
    const int threads = o.artThreads > 0 ? o.artThreads : std::max(1, coresToRunOn() - 1);
    auto pages = std::make_shared<std::promise<std::shared_ptr<const ArtPages>>>();
    auto arriving = pages->get_future();
    preparingArt_ = std::async(std::launch::async, [this, dir = o.artCache, threads, pages, t0] {
        bool stale = false;
        std::shared_ptr<const ArtPages> art;
        try {
            art = std::make_shared<const ArtPages>(cachedArt(dir, threads, &stale));
        } catch (...) {
            pages->set_exception(std::current_exception());
            return;
        }
        traceStart(stale ? "art painted and packed" : "art read from the cache");
        const auto ms = std::chrono::steady_clock::now() - t0;
        artMs_ = std::chrono::duration<double, std::milli>(ms).count();
        artFromCache_ = !dir.empty() && !stale;
        log::info("art: ", art->pictures.size(), " pictures in ", art->pixels.size(), " pages",
                  artFromCache_ ? " from the cache" : "", ", ready ", int(artMs_),
                  " ms after the window was asked for");
        pages->set_value(art);
        // Painted art is written for the next start at once, while the window opens.
        if (!stale || dir.empty()) return;
        try {
            saveCachedArt(dir, *art);
        } catch (const std::exception& e) {
            log::warn("art: not cached: ", e.what());
        }
    });
    window_ = std::make_unique<Window>(o.window);
    traceStart("window and renderer made");
    // Typed text is wanted only while a text field has focus (setTextFieldFocus).
    SDL_StopTextInput();
    textures_ = std::make_unique<TextureStore>(window_->renderer(), std::move(arriving));
    text_ = std::make_unique<TextCache>(window_->renderer(), o.font.empty() ? PLIMBO_FONT : o.font);
    traceStart("font opened");
    renderer_ = std::make_unique<Renderer>(window_->renderer(), *textures_, *text_);
    traceStart("front end made");
}

void Frontend::startGamepads() {
    gamepadsStarted_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log::info("input: no gamepad support (", SDL_GetError(), ")");
}

void Frontend::finishBackgroundWork() {
    if (preparingArt_.valid()) preparingArt_.get();
}

Frontend::~Frontend() {
    finishBackgroundWork();
    audio_.reset();
    renderer_.reset();
    text_.reset();
    textures_.reset();
    window_.reset();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (ownsEvents_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

InputMapper::Geometry Frontend::geometry() const {
    return {window_->windowWidth(), window_->windowHeight(), window_->drawableWidth(),
            window_->drawableHeight()};
}

void Frontend::attach(Engine& engine) {
    engine.setFixedStep(false);
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_->sdl());
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
        engine.screen().dpi = ddpi;
    engine.screen().width = window_->drawableWidth();
    engine.screen().height = window_->drawableHeight();
}

void Frontend::handleEvent(const SDL_Event& ev, Engine& engine) {
    if (input_.handle(ev, engine, geometry()) == InputMapper::Action::ToggleFullscreen)
        window_->toggleFullscreen();
}

void Frontend::pumpEvents(Engine& engine) {
    // Once the first frame is out, the art not drawn yet goes up a page a frame, and gamepads
    // are looked for (their arrival comes as events, so none is missed).
    if (presented_ > 0) textures_->uploadNextPage();
    if (presented_ > 0 && !gamepadsStarted_) startGamepads();
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
        if (!filter_ || !filter_(ev)) handleEvent(ev, engine);
    engine.screen().width = window_->drawableWidth();
    engine.screen().height = window_->drawableHeight();
}

void Frontend::render(Engine& engine) {
    renderer_->drawScene(engine);
}

void Frontend::renderCovered(Color c) {
    // Rounded as fills are, so a clear gives the very pixels a fill of that colour would.
    auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    SDL_Renderer* r = window_->renderer();
    SDL_SetRenderDrawColor(r, byte(c.r), byte(c.g), byte(c.b), 255);
    SDL_RenderClear(r);
}

void Frontend::runGui(Engine& engine, Gui& gui, bool draw) {
    gui.setTextureSizes(guiTextureSizes());
    gui.begin(engine.screen().width, engine.screen().height, engine.input());
    engine.guiPass(gui);
    if (draw) renderer_->drawGui(gui);
}

std::optional<Image> Frontend::capture(std::string* why) {
    renderer_->flush();
    return readTarget(window_->renderer(), why);
}

bool Frontend::screenshot(const std::filesystem::path& file, std::string* why) {
    renderer_->flush();
    return saveScreenshot(window_->renderer(), file, why);
}

void Frontend::present(const std::filesystem::path& file) {
    renderer_->endFrame();
    if (!file.empty()) {
        std::string why;
        if (!saveScreenshot(window_->renderer(), file, &why)) log::warn("screenshot: ", why);
    }
    window_->present();
    ++presented_;
}

AudioOutput& Frontend::openAudio(AudioOutput::Source source, AudioOptions options) {
    audio_.reset();
    audio_ = std::make_unique<AudioOutput>(std::move(source), options);
    return *audio_;
}

}  // namespace engine::sdl
