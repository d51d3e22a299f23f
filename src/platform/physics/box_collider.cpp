#include "platform/physics/box_collider.h"

#include "platform/core/config.h"
#include "platform/physics/box_shape.h"
#include "platform/physics/world_position.h"

namespace engine {

void BoxCollider::configure(Config& c) {
    readBoxShape(c, size, center);
    c.field("trigger", isTrigger);
}

Box2 BoxCollider::bounds() const {
    const Transform& t = transform();
    const uint64_t key = layoutKey(t), moves = Transform::reparentings();
    if (kept_.valid && kept_.key == key && kept_.reparentings == moves && kept_.size == size &&
        kept_.center == center)
        return kept_.box;
    kept_ = {key, moves, size, center, boxOn(t, center, size), true};
    return kept_.box;
}

}  // namespace engine
