#include "platform/core/engine.h"
#include "platform/settings/settings.h"

namespace engine {

void attachSettings(Engine& engine, std::shared_ptr<Settings> settings) {
    engine.provide<Settings>(settings);
    // The hook shares ownership, so it can never outlive the store it commits.
    engine.addHook(Phase::EndOfFrame, [s = std::move(settings)] { s->commitFrame(); });
}

}  // namespace engine
