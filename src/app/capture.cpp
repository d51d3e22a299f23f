#include "app/capture.h"

#include <stdexcept>

#include "app/game.h"
#include "app/window_run.h"
#include "platform/adsdk/desktop_ads.h"
#include "platform/host/desktop_activity.h"
#include "platform/sdl/ad_view.h"
#include "platform/sdl/frontend.h"

namespace app {

Capture::Capture(Game& game) : game_(game) {}
Capture::~Capture() = default;

void Capture::save(const std::filesystem::path& file) {
    auto& e = game_.engine();
    const int w = e.screen().width, h = e.screen().height;
    if (!fe_ || w != width_ || h != height_) {
        fe_.reset();
        engine::sdl::FrontendOptions fo;
        fo.window.offscreen = true;
        fo.window.size = engine::sdl::WindowState{w, h, false};
        // Not attached: the game keeps its screen size and its fixed frames.
        fe_ = std::make_unique<engine::sdl::Frontend>(fo);
        width_ = w, height_ = h;
    }
    fe_->render(e);
    fe_->renderer().drawGui(game_.gui());
    if (auto* ads = e.service<engine::adsdk::DesktopAds>())
        engine::sdl::AdView().draw(fe_->overlay(), *ads, e);
    // Drawing only: a tap of the last frame must not close the host's ad in a picture.
    if (auto* host = e.service<engine::DesktopActivity>()) drawHost(*fe_, e, *host, false);
    std::string why;
    bool saved = fe_->screenshot(file, &why);
    fe_->present();
    if (!saved) throw std::runtime_error("cannot write " + file.string() + ": " + why);
}

}  // namespace app
