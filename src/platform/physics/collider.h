#pragma once
// A collider takes part in physics while it is enabled and its object is active: it registers
// with the physics world on enable and leaves it on disable. Switching a collider off (the
// game does it to a defeated obstacle) therefore takes it out of every query at once.

#include <cstdint>

#include "platform/core/component.h"
#include "platform/physics/box2.h"

namespace engine {

class PhysicsWorld;

class Collider : public Component {
  public:
    // Triggers never block; entering one calls onTriggerEnter on the mover's behaviours.
    bool isTrigger = false;

    // The collider's box in world units.
    virtual Box2 bounds() const = 0;

    // Nonzero while registered; a fresh value for every registration, so a collider switched
    // off and on again is new to everything that remembered it.
    uint64_t physicsId() const { return physicsId_; }

  protected:
    void onEnable() override;
    void onDisable() override;
    // The box may have changed: queries read it again.
    void boxChanged();

  private:
    friend class PhysicsWorld;
    friend class ColliderIndex;
    enum class Indexed : uint8_t { No, Loose, Sorted };
    Indexed indexed_ = Indexed::No;
    float indexX_ = 0;  // the left edge it is sorted by
    PhysicsWorld* world_ = nullptr;
    uint64_t physicsId_ = 0;
    size_t slot_ = 0;  // index in the world's list
};

}  // namespace engine
