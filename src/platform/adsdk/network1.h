#pragma once
// Ad network 1 on the desktop: ad objects made by the network, each loaded once and shown once,
// reporting through the handlers the game sets on it: loaded or failed to load, then shown,
// clicked, video completed (rewarded only) and closed. Reports arrive on the main thread in a
// later frame, never inside the call that caused them. A loading ad is kept alive by the
// network until its answer is in, as a real SDK keeps its own reference.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/adsdk/creative.h"

namespace engine {
class Engine;
}

namespace engine::adsdk {

class DesktopAds;

class Net1Ad : public std::enable_shared_from_this<Net1Ad> {
  public:
    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onShown;
    std::function<void()> onClosed;
    std::function<void()> onClicked;
    std::function<void()> onVideoCompleted;  // a rewarded video watched to its end

    AdFormat format() const { return format_; }
    bool isLoaded() const { return fill_.has_value(); }
    // Asks for a fill: as a full-screen ad, or as a rewarded one, by the ad's kind.
    void load();
    // Puts the loaded ad on screen; an ad that is not loaded, or another ad on screen, shows
    // nothing.
    void show();

    Net1Ad(DesktopAds& ads, AdFormat format) : ads_(ads), format_(format) {}

  private:
    DesktopAds& ads_;
    AdFormat format_;
    std::optional<Fill> fill_;
};

class Network1 {
  public:
    explicit Network1(DesktopAds& ads) : ads_(ads) {}
    // The network's singleton in this engine; null before attachAds.
    static Network1* of(Engine& engine);

    std::shared_ptr<Net1Ad> createInterstitial();
    std::shared_ptr<Net1Ad> createRewarded();

  private:
    DesktopAds& ads_;
};

}  // namespace engine::adsdk
