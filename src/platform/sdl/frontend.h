#pragma once
// The desktop front end in one piece: window, art, renderer, input and (on request) audio.
// The app's loop:
//
//     engine::sdl::Frontend fe(options);          // window; the art comes on the side
//     fe.attach(engine);                          // screen size, GUI texture sizes
//     auto& audio = fe.openAudio(mixerCallback);  // optional
//     while (!engine.quitRequested()) {
//         fe.pumpEvents(engine);                  // input, window, screen size
//         engine.step(fe.frameTime());
//         fe.render(engine);                      // world and UI
//         fe.runGui(engine, gui);                 // the immediate-mode GUI pass, drawn
//         fe.overlay().fillRect(...);             // host-drawn things
//         fe.present();                           // or fe.present("shot.png")
//     }

#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "platform/sdl/audio_output.h"
#include "platform/sdl/frame_clock.h"
#include "platform/sdl/input_mapper.h"
#include "platform/sdl/overlay.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/window.h"

namespace engine {
class Engine;
class Gui;
}  // namespace engine

namespace engine::sdl {

struct FrontendOptions {
    WindowOptions window;
    std::filesystem::path font;  // empty: DejaVu Sans as the build found it
    int artThreads = 0;          // 0: one per core
    // Where the painted art is kept between runs (see art_cache.h); empty: painted every time.
    std::filesystem::path artCache;
};

// The texture sizes of the painted art by name, for Gui::setTextureSizes (no window needed).
std::function<Vec2(const std::string&)> guiTextureSizes();

class Frontend {
  public:
    explicit Frontend(FrontendOptions options = {});
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    void attach(Engine& engine);
    // Drains SDL's events into the engine and sets the screen size from the drawable size.
    // After the first frame, uploads one page of the art not yet drawn from, so that the
    // pages go up one a frame while the splash view shows.
    void pumpEvents(Engine& engine);
    // Feeds one event (tests synthesise them).
    void handleEvent(const SDL_Event& ev, Engine& engine);
    // Real seconds since the previous call; the engine caps it.
    double frameTime() { return clock_.tick(); }

    void render(Engine& engine);
    // In place of render, for a frame that something opaque covers whole (the host's splash
    // view): only clears to its colour, so the art need not be up on the renderer yet.
    void renderCovered(Color background);
    // Starts the GUI at the screen size, runs the engine's GUI pass and draws what it recorded
    // (unless the frame is covered).
    void runGui(Engine& engine, Gui& gui, bool draw = true);
    Overlay& overlay() { return renderer_->overlay(); }
    // What is drawn so far this frame (call before present).
    std::optional<Image> capture(std::string* why = nullptr);
    // Saves what is drawn so far this frame (call before present).
    bool screenshot(const std::filesystem::path& file, std::string* why = nullptr);
    // Sends the frame; with a file, saves it first.
    void present(const std::filesystem::path& screenshotFile = {});

    AudioOutput& openAudio(AudioOutput::Source source, AudioOptions options = {});
    AudioOutput* audio() { return audio_.get(); }

    void setTextFieldFocus(bool focused) { input_.setTextFieldFocus(focused); }
    // Sees every event first; an event it returns true for never reaches the game (an ad on
    // screen takes its clicks and keys).
    void setEventFilter(std::function<bool(const SDL_Event&)> filter) {
        filter_ = std::move(filter);
    }
    void toggleFullscreen() { window_->toggleFullscreen(); }

    Window& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }
    TextureStore& textures() { return *textures_; }
    InputMapper& input() { return input_; }
    InputMapper::Geometry geometry() const;
    // Milliseconds from the start of the front end to the art ready (painted or read from
    // the cache on another thread while the window opened), and whether it came from the cache.
    // Both are set by the thread that brings the art; read them once a picture was drawn.
    double artMilliseconds() const { return artMs_; }
    bool artFromCache() const { return artFromCache_; }
    // Waits for work the front end left running (writing the art cache). The destructor does
    // too; a program that leaves without destroying it calls this first.
    void finishBackgroundWork();

  private:
    void startGamepads();
    std::unique_ptr<Window> window_;
    std::unique_ptr<TextureStore> textures_;
    std::unique_ptr<TextCache> text_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<AudioOutput> audio_;
    InputMapper input_;
    FrameClock clock_;
    std::atomic<double> artMs_ = 0;
    std::atomic<bool> artFromCache_ = false;
    int64_t presented_ = 0;
    bool gamepadsStarted_ = false;
    std::future<void> preparingArt_;  // reads or paints the art, then writes it to the cache
    bool ownsEvents_ = false;
    std::function<bool(const SDL_Event&)> filter_;
};

}  // namespace engine::sdl
