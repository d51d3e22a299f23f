#pragma once
// What the desktop networks have on screen: at most one banner strip and one full-screen ad (an
// interstitial card or a rewarded "video"), and what the player may do with them. The front end
// draws this and turns clicks and keys into the actions below; a headless script calls them.
// Times are the engine's unscaled seconds: an ad never stops or speeds the game's clock.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/adsdk/fill_source.h"

namespace engine::adsdk {

struct FullscreenAd {
    FillRequest request;
    Fill fill;
    double shownAt = 0;
    bool completed = false;  // a rewarded video that ran to its end
};

struct FullscreenReports {
    std::function<void()> clicked;
    std::function<void()> completed;  // a rewarded video reached its end
    std::function<void(bool completed)> closed;
};

struct BannerAd {
    FillRequest request;
    Fill fill;
    bool top = false;  // else bottom centre
    std::function<void()> clicked;
};

class AdScreen {
  public:
    // A card shows this long before it can be closed.
    static constexpr double kCloseAfterSeconds = 3;

    bool busy() const { return full_.has_value(); }
    const std::optional<FullscreenAd>& fullscreen() const { return full_; }
    const std::optional<BannerAd>& banner() const { return banner_; }

    void show(FullscreenAd ad, FullscreenReports reports);
    void showBanner(BannerAd ad) { banner_ = std::move(ad); }
    void hideBanner() { banner_.reset(); }

    double shownFor(double now) const;
    // Seconds left of a rewarded video; 0 for other ads and once it has ended.
    double videoLeft(double now) const;
    bool closable(double now) const;
    bool rewarded() const { return full_ && full_->request.format == AdFormat::Rewarded; }

    // The player's actions. Each is false, with the reason in *why, when it cannot be done now.
    bool close(double now, std::string* why = nullptr);   // after 3 s, or a video after its end
    bool skip(double now, std::string* why = nullptr);    // a video before its end, no reward
    bool finish(double now, std::string* why = nullptr);  // a video watched to its end, closed
    bool click(std::string* why = nullptr);               // the full-screen ad's click-through
    bool clickBanner(std::string* why = nullptr);

    // Ends a video whose time is up. Called once a frame.
    void update(double now);

    nlohmann::json state(double now) const;

  private:
    void end(bool completed);
    void complete();

    std::optional<FullscreenAd> full_;
    FullscreenReports reports_;
    std::optional<BannerAd> banner_;
};

}  // namespace engine::adsdk
