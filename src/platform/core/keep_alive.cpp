/*
 * Puts the core's component into the shared registry under a fixed name.
 */
#include "platform/core/keep_alive.h"

#include "platform/core/registry.h"

namespace engine {
void registerCoreComponents() {
    Registry::instance().add<DontDestroyOnLoad>("DontDestroyOnLoad");
}
}  // namespace engine
