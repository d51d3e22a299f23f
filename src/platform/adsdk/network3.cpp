/*
 * Keeps the state of one network: whether it is initialized, the loaded full-screen ads by unit,
 * and a single banner. Calls made before a successful initialize are refused, except that banner
 * position, showing and hiding do not check for it. Loads go to DesktopAds and come back as
 * answers that update this state first and tell the listener second. Refusals are queued with
 * later(), so a listener is not called from inside its own request.
 */
#include "platform/adsdk/network3.h"

#include <algorithm>
#include <cctype>

#include "platform/adsdk/desktop_ads.h"
#include "platform/core/engine.h"

namespace engine::adsdk {

namespace {
constexpr int kNetwork = 3;
using json = nlohmann::json;

// Takes unit by value to lower its case in place; word must already be in lower case to match.
bool hasWord(std::string unit, std::string_view word) {
    std::transform(unit.begin(), unit.end(), unit.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return unit.find(word) != std::string::npos;
}
}  // namespace

namespace net3 {
const char* name(LoadError e) {
    // Indexed by the enum's value, so the order must follow the enum: LoadError::NoFill is 1 and
    // gives "NO_FILL". The two tables below work the same way.
    static const char* names[] = {"NOT_INITIALIZED", "NO_FILL", "INTERNAL_ERROR"};
    return names[int(e)];
}
const char* name(ShowError e) {
    static const char* names[] = {"NOT_INITIALIZED", "NOT_READY", "ALREADY_SHOWING"};
    return names[int(e)];
}
const char* name(CompletionState s) {
    static const char* names[] = {"COMPLETED", "SKIPPED", "UNKNOWN"};
    return names[int(s)];
}
}  // namespace net3

AdFormat formatOfUnit(const std::string& unit) {
    // The word may stand anywhere in the id, and banner is tested first: "Rewarded_1" is rewarded,
    // but "Rewarded_Banner" is a banner.
    if (hasWord(unit, "banner")) return AdFormat::Banner;
    if (hasWord(unit, "reward")) return AdFormat::Rewarded;
    return AdFormat::Interstitial;
}

Network3* Network3::of(Engine& engine) {
    return engine.service<Network3>();
}

void Network3::initialize(const std::string& gameId, bool testMode, bool perPlacement,
                          std::weak_ptr<net3::InitializationListener> listener) {
    ads_.record(kNetwork, "initialize", json::array({gameId, testMode, perPlacement}));
    testMode_ = testMode;
    ads_.initialize(kNetwork, gameId, [this, listener](bool ok, const std::string& error) {
        // Set before the listener hears of it, so a load made from onInitializationComplete is
        // accepted. A later failed initialization does not clear it.
        if (ok) initialized_ = true;
        // Locked only when the answer arrives; l then keeps the listener alive until its handler
        // returns.
        auto l = listener.lock();
        if (ok)
            ads_.deliver(kNetwork, "onInitializationComplete", json::array(), [l] {
                if (l) l->onInitializationComplete();
            });
        else
            ads_.deliver(kNetwork, "onInitializationFailed", json::array({error}), [l, error] {
                if (l) l->onInitializationFailed(net3::InitializationError::InvalidArgument, error);
            });
    });
}

void Network3::load(const std::string& unit, std::weak_ptr<net3::LoadListener> listener) {
    ads_.record(kNetwork, "load", json::array({unit}));
    // Shared by the refusal below and by failed answers, so both are recorded and reported alike.
    auto failed = [this, unit, listener](net3::LoadError e, const std::string& message) {
        auto l = listener.lock();
        ads_.deliver(kNetwork, "onFailedToLoad", json::array({unit, net3::name(e), message}),
                     [l, unit, e, message] {
                         if (l) l->onFailedToLoad(unit, e, message);
                     });
    };
    if (!initialized_) {
        ads_.later([failed] { failed(net3::LoadError::NotInitialized, "not initialized"); });
        return;
    }
    ads_.request({kNetwork, formatOfUnit(unit), unit},
                 [this, unit, listener, failed](const FillAnswer& a) {
                     if (a.kind != FillAnswer::Kind::Fill) {
                         bool none = a.kind == FillAnswer::Kind::NoFill;
                         failed(none ? net3::LoadError::NoFill : net3::LoadError::InternalError,
                                none ? "no fill" : a.error);
                         return;
                     }
                     // Keyed by unit, so a second load of the same unit replaces the first fill
                     // and leaves one showing, not two. It is stored before onAdLoaded so that the
                     // listener can show the unit from there.
                     loaded_[unit] = a.fill;
                     auto l = listener.lock();
                     ads_.deliver(kNetwork, "onAdLoaded", json::array({unit}), [l, unit] {
                         if (l) l->onAdLoaded(unit);
                     });
                 });
}

void Network3::show(const std::string& unit, std::weak_ptr<net3::ShowListener> listener) {
    ads_.record(kNetwork, "show", json::array({unit}));
    // Every report of this showing goes through here. The listener is locked anew for each one, so
    // if it goes away midway the remaining reports are still recorded but reach nobody.
    auto report = [this, unit, listener](const char* name, json args,
                                         std::function<void(net3::ShowListener&)> fn) {
        auto l = listener.lock();
        ads_.deliver(kNetwork, name, std::move(args), [l, fn] {
            if (l) fn(*l);
        });
    };
    auto failure = [report, unit](net3::ShowError e, std::string message) {
        report("onShowFailure", json::array({unit, net3::name(e), message}),
               [unit, e, message](net3::ShowListener& l) { l.onShowFailure(unit, e, message); });
    };
    auto it = loaded_.find(unit);
    // The first reason that applies wins: a unit without an ad gives NotReady even while another
    // ad is on screen.
    std::optional<std::pair<net3::ShowError, std::string>> refused;
    if (!initialized_)
        refused = {net3::ShowError::NotInitialized, "not initialized"};
    else if (it == loaded_.end())
        refused = {net3::ShowError::NotReady, "the unit has no ad loaded"};
    else if (ads_.screen().busy())
        refused = {net3::ShowError::AlreadyShowing, "another ad is on screen"};
    if (refused) {
        // The unit's fill is still in loaded_ after AlreadyShowing, so the game can show it later
        // without a new load.
        ads_.later([failure, refused] { failure(refused->first, refused->second); });
        return;
    }
    // Copied out because erase destroys the map's entry.
    Fill fill = it->second;
    loaded_.erase(it);
    FullscreenReports r;
    r.clicked = [report, unit] {
        report("onShowClick", json::array({unit}),
               [unit](net3::ShowListener& l) { l.onShowClick(unit); });
    };
    // The end of the video needs no report of its own here, since this one carries it as Completed
    // or Skipped.
    r.closed = [report, unit](bool completed) {
        auto state = completed ? net3::CompletionState::Completed : net3::CompletionState::Skipped;
        report("onShowComplete", json::array({unit, net3::name(state)}),
               [unit, state](net3::ShowListener& l) { l.onShowComplete(unit, state); });
    };
    // The result can be ignored: showFullscreen refuses only when the screen is busy, which was
    // ruled out above.
    ads_.showFullscreen({kNetwork, formatOfUnit(unit), unit}, fill, std::move(r));
    ads_.later([report, unit] {
        report("onShowStart", json::array({unit}),
               [unit](net3::ShowListener& l) { l.onShowStart(unit); });
    });
}

void Network3::setBannerPosition(net3::BannerPosition p) {
    ads_.record(
        kNetwork, "setBannerPosition",
        json::array({p == net3::BannerPosition::TopCenter ? "TOP_CENTER" : "BOTTOM_CENTER"}));
    // Only stored. A banner already on screen stays where it is until showBanner runs again or a
    // new creative arrives.
    position_ = p;
}

void Network3::loadBanner(const std::string& unit, net3::BannerLoadOptions options) {
    ads_.record(kNetwork, "loadBanner", json::array({unit}));
    auto failed = [this, unit, options](const std::string& message) {
        ads_.deliver(kNetwork, "onBannerError", json::array({unit, message}), [options, message] {
            if (options.failed) options.failed(message);
        });
    };
    if (!initialized_) {
        ads_.later([failed] { failed("not initialized"); });
        return;
    }
    // Numbers the loads so that late answers can be told apart. With loads 1 and 2 on their way,
    // if 2 answers first bannerApplied_ becomes 2, and the fill for 1 is then dropped without a
    // report because 1 <= 2.
    const int load = ++bannerLoads_;
    ads_.request({kNetwork, AdFormat::Banner, unit}, [this, unit, options, failed,
                                                      load](const FillAnswer& a) {
        if (a.kind != FillAnswer::Kind::Fill) {
            // A failed load leaves the banner already held, and the one on screen, as they are.
            failed(a.kind == FillAnswer::Kind::NoFill ? "no fill" : a.error);
            return;
        }
        if (load <= bannerApplied_) return;  // a later load, or a destroy, came first
        bannerApplied_ = load;
        banner_ = a.fill;
        bannerUnit_ = unit;
        // A banner on screen takes the new creative at once.
        if (bannerShown_)
            ads_.showBanner({kNetwork, AdFormat::Banner, unit}, *banner_,
                            position_ == net3::BannerPosition::TopCenter, bannerOptions_.clicked);
        ads_.deliver(kNetwork, "onBannerLoaded", json::array({unit}), options.loaded);
    });
}

void Network3::showBanner(const std::string& unit, net3::BannerOptions options) {
    ads_.record(kNetwork, "showBanner", json::array({unit}));
    // With no banner loaded the call is recorded and nothing else happens: the options are not
    // kept and no report follows.
    if (!banner_) return;
    // Kept beyond this call because clicks, the shown report and hideBanner read their handlers
    // from here.
    bannerOptions_ = std::move(options);
    bannerShown_ = true;
    auto clicked = [this, unit] {
        ads_.deliver(kNetwork, "onBannerClick", json::array({unit}), bannerOptions_.clicked);
    };
    ads_.showBanner({kNetwork, AdFormat::Banner, unit}, *banner_,
                    position_ == net3::BannerPosition::TopCenter, clicked);
    ads_.later([this, unit] {
        ads_.deliver(kNetwork, "onBannerShown", json::array({unit}), bannerOptions_.shown);
    });
}

void Network3::hideBanner(bool destroy) {
    ads_.record(kNetwork, "hideBanner", json::array({destroy}));
    if (bannerShown_) {
        bannerShown_ = false;
        ads_.hideBanner();
        // Copied now, since a showBanner before the next poll would replace bannerOptions_ and its
        // hidden handler.
        auto hidden = bannerOptions_.hidden;
        ads_.later(
            [this, hidden] { ads_.deliver(kNetwork, "onBannerHidden", json::array(), hidden); });
    }
    if (destroy) {
        banner_.reset();
        // With bannerLoads_ at 3 and bannerApplied_ at 2, this sets 3, so the fill of load 3 is
        // dropped when it comes. The next load gets number 4 and is taken.
        bannerApplied_ = bannerLoads_;  // a load still on its way is for the destroyed banner
    }
}

json Network3::state() const {
    // The units come out sorted by id, as loaded_ is a std::map, which keeps the dump stable.
    json units = json::array();
    for (auto& [unit, fill] : loaded_)
        units.push_back(unit);
    return {{"initialized", initialized_},
            {"loadedUnits", units},
            {"bannerPosition", position_ == net3::BannerPosition::TopCenter ? "top" : "bottom"},
            {"bannerLoaded", banner_.has_value()},
            {"bannerShown", bannerShown_}};
}

}  // namespace engine::adsdk
