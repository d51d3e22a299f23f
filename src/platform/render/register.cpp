/*
 * Adds the render components to the shared registry under the names that scene files use for them.
 */
#include "platform/render/register.h"

#include "platform/core/registry.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace engine {
void registerRenderComponents() {
    auto& r = Registry::instance();
    r.add<Camera>("Camera");
    r.add<SpriteRenderer>("SpriteRenderer");
}
}  // namespace engine
