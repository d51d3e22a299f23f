#include "ads/ads.h"

#include "ads/AdEngine.h"
#include "platform/core/statics.h"

namespace ads {
void registerTypes() {
    auto& s = engine::Statics::instance();
    s.addReadOnly(
        "AdEngine._instance", [] { return nlohmann::json(AdEngine::_instance != nullptr); },
        [] { AdEngine::_instance = nullptr; });
    s.add("AdEngine.rewardEarned", &AdEngine::rewardEarned);
}
}  // namespace ads
