#pragma once
// Ad network 3 on the desktop: one network reached through static-style calls on its singleton,
// with ad units by id. It must be initialized first; then it loads and shows full-screen units
// for a listener, and loads, shows, hides and destroys one banner at a position. Reports arrive
// on the main thread in a later frame. A unit's name says its format, as the network's
// placements are set up: "Banner_...", "Rewarded_...", anything else an interstitial.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/adsdk/creative.h"

namespace engine {
class Engine;
}

namespace engine::adsdk {

class DesktopAds;

namespace net3 {

enum class BannerPosition { TopCenter, BottomCenter };
enum class InitializationError { InternalError, InvalidArgument };
enum class LoadError { NotInitialized, NoFill, InternalError };
enum class ShowError { NotInitialized, NotReady, AlreadyShowing };
enum class CompletionState { Completed, Skipped, Unknown };

struct InitializationListener {
    virtual ~InitializationListener() = default;
    virtual void onInitializationComplete() = 0;
    virtual void onInitializationFailed(InitializationError error, const std::string& message) = 0;
};

struct LoadListener {
    virtual ~LoadListener() = default;
    virtual void onAdLoaded(const std::string& unit) = 0;
    virtual void onFailedToLoad(const std::string& unit, LoadError error,
                                const std::string& message) = 0;
};

struct ShowListener {
    virtual ~ShowListener() = default;
    virtual void onShowFailure(const std::string& unit, ShowError error,
                               const std::string& message) = 0;
    virtual void onShowStart(const std::string& unit) = 0;
    virtual void onShowClick(const std::string& unit) = 0;
    virtual void onShowComplete(const std::string& unit, CompletionState state) = 0;
};

struct BannerLoadOptions {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failed;
};

struct BannerOptions {
    std::function<void()> clicked;
    std::function<void()> shown;
    std::function<void()> hidden;
};

const char* name(LoadError e);
const char* name(ShowError e);
const char* name(CompletionState s);

}  // namespace net3

// Listeners are held weakly: a listener that is gone gets no reports.
class Network3 {
  public:
    explicit Network3(DesktopAds& ads) : ads_(ads) {}
    static Network3* of(Engine& engine);

    void initialize(const std::string& gameId, bool testMode, bool enablePerPlacementLoad,
                    std::weak_ptr<net3::InitializationListener> listener);
    bool isInitialized() const { return initialized_; }

    void load(const std::string& unit, std::weak_ptr<net3::LoadListener> listener);
    void show(const std::string& unit, std::weak_ptr<net3::ShowListener> listener);

    void setBannerPosition(net3::BannerPosition position);
    void loadBanner(const std::string& unit, net3::BannerLoadOptions options);
    void showBanner(const std::string& unit, net3::BannerOptions options);
    // Takes the banner off the screen; destroy also drops the loaded banner.
    void hideBanner(bool destroy);
    bool isBannerLoaded() const { return banner_.has_value(); }

    nlohmann::json state() const;

  private:
    DesktopAds& ads_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::map<std::string, Fill> loaded_;  // full-screen units ready to show
    net3::BannerPosition position_ = net3::BannerPosition::BottomCenter;
    std::optional<Fill> banner_;
    std::string bannerUnit_;
    bool bannerShown_ = false;
    net3::BannerOptions bannerOptions_;
    int bannerLoads_ = 0;    // loads asked for
    int bannerApplied_ = 0;  // the latest load whose banner was taken; older answers are stale
};

// The format a unit id stands for.
AdFormat formatOfUnit(const std::string& unit);

}  // namespace engine::adsdk
