#include "ads/ads.h"

#include "ads/AdEngine.h"
#include "platform/core/statics.h"
#include "state/AdEngine.h"

namespace ads {
void registerTypes() {
    auto& s = engine::Statics::instance();
    s.addReadOnly(
        "AdEngine._instance", [] { return nlohmann::json(AdEngine::_instance != nullptr); },
        [] { AdEngine::_instance = nullptr; });
    s.add("AdEngine.rewardEarned", &AdEngine::rewardEarned);
    // The game folders ask through state/; a request before the engine exists is skipped.
    auto on = [](void (AdEngine::*fn)()) {
        return [fn] {
            if (AdEngine::_instance) (AdEngine::_instance->*fn)();
        };
    };
    state::AdEngine::connect({.fullAd = on(&AdEngine::fullAd),
                              .videoAd = on(&AdEngine::videoAd),
                              .HideAds = on(&AdEngine::HideAds),
                              .UnHideAds = on(&AdEngine::UnHideAds)});
}
}  // namespace ads
