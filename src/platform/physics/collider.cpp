/*
 * Registers a collider on enable and removes it on disable; world_ is null in between, so box
 * changes then go nowhere.
 */
#include "platform/physics/collider.h"

#include "platform/physics/physics_world.h"

namespace engine {

void Collider::onEnable() {
    attachPhysics(engine()).add(*this);
}

void Collider::onDisable() {
    if (world_) world_->remove(*this);
}

void Collider::boxChanged() {
    if (world_) world_->loosen(*this);
}

}  // namespace engine
