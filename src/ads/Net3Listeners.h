#pragma once
// The listeners of network 3's interstitial and rewarded units. Both know both unit ids and
// report a load to the ad engine's interstitial or rewarded walk by the unit it is for; they
// differ only in which id they test first and which unit they load and show. Every step also
// goes out as an analytics event.

#include <memory>
#include <string>

#include "platform/adsdk/network3.h"

class Net3Listener : public engine::adsdk::net3::LoadListener,
                     public engine::adsdk::net3::ShowListener,
                     public std::enable_shared_from_this<Net3Listener> {
  public:
    std::string _interstitialId, _rewardedId;

    Net3Listener(engine::adsdk::Network3* sdk, std::string interstitialId, std::string rewardedId,
                 bool interstitialFirst);

    void Load();
    void Show();

    void onAdLoaded(const std::string& unit) override;
    void onFailedToLoad(const std::string& unit, engine::adsdk::net3::LoadError error,
                        const std::string& message) override;
    void onShowFailure(const std::string& unit, engine::adsdk::net3::ShowError error,
                       const std::string& message) override;
    void onShowStart(const std::string& unit) override;
    void onShowClick(const std::string& unit) override;
    void onShowComplete(const std::string& unit,
                        engine::adsdk::net3::CompletionState state) override;

  private:
    // Which of the two units this is, in this listener's order; 0 for neither.
    enum class Unit { None, Interstitial, Rewarded };
    Unit unitOf(const std::string& unit) const;
    // A load's result goes to the walk of its unit's format.
    void reportLoad(const std::string& unit, bool loaded);
    const std::string& own() const { return interstitialFirst_ ? _interstitialId : _rewardedId; }

    engine::adsdk::Network3* sdk_;
    bool interstitialFirst_;
};

class InterstitialNet3 : public Net3Listener {
  public:
    InterstitialNet3(engine::adsdk::Network3* sdk, std::string interstitialId,
                     std::string rewardedId)
        : Net3Listener(sdk, std::move(interstitialId), std::move(rewardedId), true) {}
};

class RewardNet3 : public Net3Listener {
  public:
    RewardNet3(engine::adsdk::Network3* sdk, std::string interstitialId, std::string rewardedId)
        : Net3Listener(sdk, std::move(interstitialId), std::move(rewardedId), false) {}
};
