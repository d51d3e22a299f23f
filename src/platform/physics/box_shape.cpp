/*
 * Reads a box's size and centre from settings; the negated comparison makes a NaN size fail too.
 */
#include "platform/physics/box_shape.h"

#include "platform/core/config.h"

namespace engine {

void readBoxShape(Config& c, Vec2& size, Vec2& center) {
    if (c.field("size", size) && !(size.x > 0 && size.y > 0))
        c.fail("size", "width and height must be above 0");
    c.field("center", center);
}

}  // namespace engine
