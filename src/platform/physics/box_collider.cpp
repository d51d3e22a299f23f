/*
 * Caches a collider's world box. bounds() computes it on demand, and a change of size, centre or
 * placement drops it and passes the news to the physics world through boxChanged().
 */
#include "platform/physics/box_collider.h"

#include "platform/core/config.h"
#include "platform/physics/box_shape.h"
#include "platform/physics/world_position.h"

namespace engine {

BoxCollider::~BoxCollider() {
    if (watching_) transform().removeWatcher(*this);
}

void BoxCollider::setSize(Vec2 size) {
    size_ = size;
    placementChanged();
}

void BoxCollider::setCenter(Vec2 center) {
    center_ = center;
    placementChanged();
}

void BoxCollider::configure(Config& c) {
    readBoxShape(c, size_, center_);
    c.field("trigger", isTrigger);
}

Box2 BoxCollider::bounds() const {
    if (valid_) return kept_;
    const Transform& t = transform();
    kept_ = boxOn(t, center_, size_);
    valid_ = true;
    // watch() is called at every recompute, while addWatcher runs once: watching_ stays set until
    // the destructor unregisters.
    t.watch();
    if (!watching_) {
        t.addWatcher(const_cast<BoxCollider&>(*this));
        watching_ = true;
    }
    return kept_;
}

void BoxCollider::placementChanged() {
    valid_ = false;
    boxChanged();
}

}  // namespace engine
