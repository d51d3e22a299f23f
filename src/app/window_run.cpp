#include "app/window_run.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <future>
#include <iostream>
#include <optional>

#include "app/autoplay.h"
#include "app/display_options.h"
#include "app/game.h"
#include "app/leave_now.h"
#include "platform/adsdk/desktop_ads.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/mixer.h"
#include "platform/core/config.h"
#include "platform/core/log.h"
#include "platform/host/desktop_activity.h"
#include "platform/sdl/ad_view.h"
#include "platform/sdl/art_cache.h"
#include "platform/sdl/frontend.h"
#include "platform/sdl/gl_preload.h"
#include "platform/sdl/start_trace.h"
#include "platform/settings/settings.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

// Sound through the SDL device, opened once the first frame is out, and the game's sounds
// made from then on on a thread of their own: neither is wanted on screen, and both would take
// a core from the start (making the sounds takes longer than opening the window). Until then,
// and with no device, the mixer still moves on, so sounds end.
class SdlAudio : public engine::AudioBackend {
  public:
    const char* name() const override { return "sdl"; }
    void open(engine::Mixer& mixer) override { mixer_ = &mixer; }
    // On the main thread, after the first frame.
    void start(engine::sdl::Frontend& fe, engine::Engine& e) {
        fe_ = &fe;
        if (!mixer_) return;
        engine::AudioClips::of(e).prepare();
        auto& out = fe.openAudio([m = mixer_](float* buf, int frames, int channels) {
            if (channels == engine::Mixer::kChannels) {
                m->mix(buf, size_t(frames));
                return;
            }
            // A mono device gets the average of the two channels.
            std::vector<float> stereo(size_t(frames) * 2);
            m->mix(stereo.data(), size_t(frames));
            for (int i = 0; i < frames; ++i)
                buf[i] = 0.5f * (stereo[size_t(2 * i)] + stereo[size_t(2 * i + 1)]);
        });
        live_ = out.isOpen();
    }
    void frame(engine::Mixer& mixer, double seconds) override {
        if (!live_) mixer.advance(seconds);
    }
    void close() override {
        if (fe_ && fe_->audio()) fe_->audio()->setSource({});
        live_ = false;
    }

  private:
    engine::Mixer* mixer_ = nullptr;
    engine::sdl::Frontend* fe_ = nullptr;
    bool live_ = false;
};

class SdlClipboard : public engine::Clipboard {
  public:
    void setText(const std::string& text) override { SDL_SetClipboardText(text.c_str()); }
    std::string text() const override {
        char* t = SDL_GetClipboardText();
        std::string s = t ? t : "";
        SDL_free(t);
        return s;
    }
};

}  // namespace

namespace {
const engine::Color kSplashColor{0.36f, 0.72f, 0.96f, 1};

// The splash view lies opaque over the whole window, unless an interstitial takes its place.
bool splashCovers(const engine::HostScreen& s) {
    return s.splashVisible && !s.interstitialShown;
}
}  // namespace

void drawHost(engine::sdl::Frontend& fe, engine::Engine& e, engine::DesktopActivity& host,
              bool clicks, bool splashBehind) {
    auto& o = fe.overlay();
    const engine::HostScreen s = host.screen();
    const float w = float(e.screen().width), h = float(e.screen().height);
    const float u = h / 720.0f;  // overlay unit: a 720-pixel-high screen
    const engine::Color white{1, 1, 1, 1}, ink{0.12f, 0.14f, 0.2f, 1};
    if (splashCovers(s)) {
        if (!splashBehind) o.fillRect({0, 0, w, h}, kSplashColor);
        o.drawText({0, h / 2 - 110 * u, w, 150 * u}, "Plimbo", 130 * u, white,
                   engine::sdl::TextAlign::Center, false, {0.1f, 0.25f, 0.5f, 1});
        o.drawText({0, h / 2 + 60 * u, w, 50 * u}, "loading...", 34 * u, white);
        return;
    }
    bool clicked = false;
    engine::Vec2 at;
    for (auto& t : e.input().touches())
        if (clicks && t.fingerId == 0 && t.phase == engine::TouchPhase::Ended) {
            clicked = true;
            at = {t.position.x, h - t.position.y};
        }
    if (s.bannerShown) {
        // Where the ad networks' banner would go: clear of every button on screen.
        engine::Rect r =
            engine::sdl::AdLayout{w, h}.banner(s.bannerTop, engine::sdl::buttonRects(e));
        o.fillRect(r, {0.98f, 0.85f, 0.25f, 1});
        o.drawText(r, "Plimbo - run, jump, collect! (the host's banner)", r.height / 3, ink);
    }
    if (s.interstitialShown) {
        o.fillRect({0, 0, w, h}, {0.1f, 0.12f, 0.25f, 0.92f});
        engine::Rect card{w / 2 - 360 * u, h / 2 - 220 * u, 720 * u, 440 * u};
        o.fillRect(card, s.interstitialAlternate ? engine::Color{0.3f, 0.7f, 0.45f, 1}
                                                 : engine::Color{0.95f, 0.5f, 0.3f, 1});
        o.drawText({card.x, card.y + 60 * u, card.width, 120 * u}, "Plimbo", 90 * u, white);
        o.drawText({card.x, card.y + 190 * u, card.width, 80 * u}, "25 levels in five worlds",
                   40 * u, white);
        engine::Rect close{card.x + card.width - 80 * u, card.y + 16 * u, 64 * u, 64 * u};
        o.drawTexture(close, "close");
        o.drawText({card.x, card.y + card.height - 70 * u, card.width, 50 * u}, "Tap to close",
                   28 * u, white);
        if (clicked) host.closeInterstitial();
        return;
    }
    if (!s.notice.empty()) {
        engine::Rect r{w / 2 - 420 * u, h - 200 * u, 840 * u, 110 * u};
        o.fillRect(r, {0, 0, 0, 0.75f});
        o.drawText(r, s.notice, 26 * u, white, engine::sdl::TextAlign::Center, true);
    }
}

namespace {
// What a frame costs once the game runs (from frame kFrom on): wall time, the main thread's
// CPU time, and the CPU time of all threads (a GPU driver that rasterizes in software works on
// threads of its own). Logged at the end, for a player who wonders and for benchmarks.
struct FrameCost {
    static constexpr int64_t kFrom = 60;
    double wall = 0, main = 0, all = 0;
    static double now(clockid_t c) {
        timespec t{};
        clock_gettime(c, &t);
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
    }
    void begin() {
        wall = now(CLOCK_MONOTONIC), main = now(CLOCK_THREAD_CPUTIME_ID);
        all = now(CLOCK_PROCESS_CPUTIME_ID);
    }
    void report(int64_t frames) const {
        const double n = double(frames - kFrom);
        if (n <= 0) return;
        engine::log::info("window: a frame took ", (now(CLOCK_MONOTONIC) - wall) / n, " ms, ",
                          (now(CLOCK_THREAD_CPUTIME_ID) - main) / n, " ms of main-thread CPU, ",
                          (now(CLOCK_PROCESS_CPUTIME_ID) - all) / n, " ms of CPU in all (",
                          int64_t(n), " frames)");
    }
};

// A player whose progress cannot reach the disk (a read-only or full data folder) is told so on
// screen, once each time saving stops; the log has the details.
class SavingWatch {
  public:
    void frame(const engine::Settings& settings, engine::DesktopActivity* host) {
        bool saving = settings.saving();
        if (!saving && !told_ && host)
            host->showNotice("Progress is not being saved: the data folder cannot be written");
        told_ = !saving;
    }

  private:
    bool told_ = false;
};

// Closing fast (see leaveNow), with the window's size kept. Art still being painted or cached
// is not waited for: the cache goes to a side file renamed only when whole, so a write cut
// short leaves no cache (the next start paints again), never a wrong one.
[[noreturn]] void leave(engine::sdl::Frontend& fe, engine::Engine& e, int status) {
    engine::sdl::traceStart("leaving");
    fe.window().saveState();
    leaveNow(e, status);
}

}  // namespace

int runWindowed(const Options& options) {
    Options o = options;
    bool shooting = !o.screenshot.empty();
    engine::sdl::FrontendOptions fo;
    fo.window.stateFile = dataDir(o) / "window.txt";
    if (o.windowWidth > 0)
        fo.window.size = engine::sdl::WindowState{o.windowWidth, o.windowHeight, o.fullscreen};
    if (o.fullscreen) fo.window.fullscreen = true;
    fo.window.vsync = o.vsync;
    fo.window.offscreen = shooting;
    fo.artCache = engine::sdl::defaultCacheDir();
    // A screenshot shows frame N of a run with exact 1/60 s frames, as headless runs have.
    o.headless = shooting;
    // The game (settings, sounds, services) is made on another thread while SDL opens the
    // window and its renderer, the longest part of the start. A screenshot needs no sound.
    // SDL's events are started first, then the GL driver is loaded on the side: making the
    // game starts libcurl's loading, and libraries are loaded one at a time.
    SDL_InitSubSystem(SDL_INIT_EVENTS);
    if (!shooting) engine::sdl::preloadGlDriver();
    SdlAudio* audio = nullptr;
    auto making = std::async(std::launch::async, [&o, &audio, shooting] {
        std::unique_ptr<SdlAudio> a;
        if (!shooting) audio = (a = std::make_unique<SdlAudio>()).get();
        auto g = std::make_unique<Game>(o, std::move(a));
        engine::sdl::traceStart("game made");
        return g;
    });
    std::unique_ptr<engine::sdl::Frontend> fe;
    try {
        fe = std::make_unique<engine::sdl::Frontend>(fo);
    } catch (const std::exception& e) {
        std::cerr << "plimbo: cannot open a window: " << e.what() << "\n";
        return 1;
    }
    std::unique_ptr<Game> made = making.get();
    engine::sdl::traceStart("game taken");
    Game& game = *made;
    // Without a display the front end draws offscreen: right for a screenshot, but a game nobody
    // can see would only run on, so it stops with a hint.
    if (!shooting && fe->window().offscreen()) {
        std::cerr << "plimbo: there is no display to open a window on; run it under a desktop "
                     "session (or xvfb-run), or use --headless\n";
        return 1;
    }
    auto& e = game.engine();
    // Only the headless driver reads the diagnostics; a window would only pile them up.
    e.diagnostics().setRecording(false);
    fe->attach(e);
    // The front end feeds real frame time; a screenshot keeps the exact 1/60 s frames.
    if (shooting) e.setFixedStep(true);
    if (auto* host = e.service<engine::DesktopActivity>())
        host->setClipboard(std::make_shared<SdlClipboard>());
    try {
        game.start(game.startScene());
        engine::sdl::traceStart("scene loaded");
    } catch (const engine::SceneError& err) {
        std::cerr << "plimbo: " << err.what() << "\n";
        return 1;
    }
    // The desktop ad networks' ads take their own clicks and keys before the game does.
    engine::sdl::AdView adView;
    auto* ads = e.service<engine::adsdk::DesktopAds>();
    if (ads)
        fe->setEventFilter(
            [&](const SDL_Event& ev) { return adView.handleEvent(ev, *ads, fe->geometry()); });
    // A demo a person can watch: the autoplayer plays with the player's inputs.
    if (o.autoplay) Autoplayer::of(e).setEnabled(true);
    // The options page's window settings (a screenshot keeps the size it was asked for).
    std::optional<DisplayOptions> display;
    if (!shooting)
        display.emplace(fe->window(), e.require<engine::Settings>(),
                        o.windowWidth > 0 || o.fullscreen);
    engine::sdl::traceStart("loop starts");
    int64_t frames = 0;
    FrameCost cost;
    SavingWatch savingWatch;
    while (!e.quitRequested()) {
        if (frames == 1 && audio) audio->start(*fe, e);
        if (display) display->frame();
        savingWatch.frame(e.require<engine::Settings>(), e.service<engine::DesktopActivity>());
        fe->pumpEvents(e);
        if (auto* ui = e.service<engine::UiSystem>())
            fe->setTextFieldFocus(ui->focusedField() != nullptr);
        game.step(fe->frameTime());
        if (frames == 0) engine::sdl::traceStart("first step");
        // Under the host's splash view (the first frames of a start) nothing shows: the frame
        // is only cleared to its colour, and the art goes up to the renderer meanwhile.
        auto* host = e.service<engine::DesktopActivity>();
        const bool covered = host && splashCovers(host->screen());
        if (covered)
            fe->renderCovered(kSplashColor);
        else
            fe->render(e);
        if (frames == 0) engine::sdl::traceStart("first world drawn or cleared");
        fe->runGui(e, game.gui(), !covered);
        if (ads && !covered) adView.draw(fe->overlay(), *ads, e);
        if (host) drawHost(*fe, e, *host, true, covered);
        ++frames;
        bool last = o.frames && frames >= *o.frames;
        if (last && shooting) {
            std::string why;
            if (!fe->screenshot(o.screenshot, &why)) {
                std::cerr << "plimbo: cannot write " << o.screenshot << ": " << why << "\n";
                leave(*fe, e, 1);
            }
        }
        if (frames == 1) engine::sdl::traceStart("first frame drawn");
        fe->present();
        // Start-up benchmarks wait for this line.
        if (frames == 1) {
            engine::log::info("window: first frame presented");
            engine::sdl::traceStart("first frame presented");
        }
        if (frames == FrameCost::kFrom) cost.begin();
        if (last) break;
    }
    cost.report(frames);
    leave(*fe, e, 0);
}

}  // namespace app
