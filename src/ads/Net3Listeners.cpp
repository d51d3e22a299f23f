/*
 * Turns network 3's reports into analytics events and into calls on the ad engine. Load and Show
 * ask for this listener's own unit; each report is then sorted by the unit id it carries, and one
 * for a foreign unit is dropped. Load results go on to the walk of their format, and a completed
 * rewarded video marks the reward.
 */
#include "ads/Net3Listeners.h"

#include "ads/AdEngine.h"
#include "ads/AppAnalytics.h"

namespace {
// The step texts carry their own spaces and colon, since unit and step are joined as they are.
void analytics(const std::string& unit, const char* step) {
    if (AppAnalytics::instance) AppAnalytics::instance->Net3Ads_ANDROID(unit + step);
}
}  // namespace

Net3Listener::Net3Listener(engine::adsdk::Network3* sdk, std::string interstitialId,
                           std::string rewardedId, bool interstitialFirst)
    : _interstitialId(std::move(interstitialId)),
      _rewardedId(std::move(rewardedId)),
      sdk_(sdk),
      interstitialFirst_(interstitialFirst) {}

// The order matters only when both ids are the same: the interstitial listener then takes the unit
// for an interstitial, the rewarded one for a rewarded video.
Net3Listener::Unit Net3Listener::unitOf(const std::string& unit) const {
    if (interstitialFirst_) {
        if (unit == _interstitialId) return Unit::Interstitial;
        if (unit == _rewardedId) return Unit::Rewarded;
    } else {
        if (unit == _rewardedId) return Unit::Rewarded;
        if (unit == _interstitialId) return Unit::Interstitial;
    }
    return Unit::None;
}

void Net3Listener::Load() {
    analytics(own(), " :Load ");
    // The network gets a weak pointer, so this call hands it no ownership. It would be empty if
    // the listener were not owned by a shared_ptr.
    if (sdk_) sdk_->load(own(), weak_from_this());
}

void Net3Listener::Show() {
    analytics(own(), " :Show ");
    if (sdk_) sdk_->show(own(), weak_from_this());
}

void Net3Listener::reportLoad(const std::string& unit, bool loaded) {
    Unit u = unitOf(unit);
    if (u == Unit::None) return;
    analytics(unit, loaded ? " :OnVelmoraAdsAdLoaded " : " :OnVelmoraAdsFailedToLoad ");
    // The event above goes out even when there is no ad engine to tell.
    if (!AdEngine::_instance) return;
    if (u == Unit::Interstitial)
        AdEngine::_instance->showAfterResponse(loaded);
    else
        AdEngine::_instance->showVideoAfterResponse(loaded);
}

void Net3Listener::onAdLoaded(const std::string& unit) {
    reportLoad(unit, true);
}

void Net3Listener::onFailedToLoad(const std::string& unit, engine::adsdk::net3::LoadError,
                                  const std::string&) {
    reportLoad(unit, false);
}

void Net3Listener::onShowFailure(const std::string& unit, engine::adsdk::net3::ShowError,
                                 const std::string&) {
    // The ad engine is not told: the walk ends here.
    if (unitOf(unit) != Unit::None) analytics(unit, " :OnVelmoraAdsShowFailure ");
}

void Net3Listener::onShowStart(const std::string& unit) {
    if (unitOf(unit) != Unit::None) analytics(unit, " :OnVelmoraAdsShowStart ");
}

void Net3Listener::onShowClick(const std::string& unit) {
    if (unitOf(unit) != Unit::None) analytics(unit, " :OnVelmoraAdsShowClick ");
}

void Net3Listener::onShowComplete(const std::string& unit,
                                  engine::adsdk::net3::CompletionState state) {
    // Any other end, such as a skipped video, gives neither a reward nor an event.
    if (state != engine::adsdk::net3::CompletionState::Completed) return;
    Unit u = unitOf(unit);
    if (u == Unit::None) return;
    // Only the rewarded unit earns the reward; a completed interstitial is just logged.
    if (u == Unit::Rewarded && AdEngine::_instance) AdEngine::_instance->rewardVideoCompleted();
    analytics(unit, " :OnVelmoraAdsShowComplete ");
}
