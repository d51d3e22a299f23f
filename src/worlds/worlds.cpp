#include "worlds/worlds.h"

#include "platform/core/registry.h"
#include "runner/runner.h"
#include "worlds/beachMode.h"
#include "worlds/nightmode.h"
#include "worlds/rainingmode.h"
#include "worlds/snowScript.h"

namespace worlds {

void registerTypes() {
    auto& r = engine::Registry::instance();
    r.add<snowScript>("snowScript");
    r.add<rainingmode>("rainingmode");
    r.add<nightmode>("nightmode");
    r.add<beachMode>("beachMode");
    // In the order the main menu looks at the runners: after moveCharacter come these.
    runner::registerWorldStatics("snowScript", snowScript::run);
    runner::registerWorldStatics("nightmode", nightmode::run);
    runner::registerWorldStatics("rainingmode", rainingmode::run);
    runner::registerWorldStatics("beachMode", beachMode::run);
}

}  // namespace worlds
