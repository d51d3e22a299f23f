#include "platform/physics/box_collider.h"

#include "platform/core/config.h"
#include "platform/physics/box_shape.h"

namespace engine {

void BoxCollider::configure(Config& c) {
    readBoxShape(c, size, center);
    c.field("trigger", isTrigger);
}

Box2 BoxCollider::bounds() const {
    return boxOn(transform(), center, size);
}

}  // namespace engine
