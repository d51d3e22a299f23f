/*
 * Reads a sprite's settings, of which only the texture is required, and derives its drawn size.
 */
#include "platform/render/sprite_renderer.h"

#include <cmath>

#include "platform/core/config.h"

namespace engine {

void SpriteRenderer::configure(Config& c) {
    c.required("texture", material.texture);
    c.field("tiling", material.tiling);
    c.field("offset", material.offset);
    c.field("color", material.color);
    c.field("size", size);
    c.field("order", order);
}

Vec2 SpriteRenderer::drawnSize() const {
    Vec3 s = transform().lossyScale();
    // Scale (152, 1, 194) at size (1, 1) gives 1.52 by 1.94; a mirrored, negative scale keeps a
    // positive size.
    return {std::fabs(s.x) / 100.0f * size.x, std::fabs(s.z) / 100.0f * size.y};
}

}  // namespace engine
