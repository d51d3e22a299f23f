#pragma once
// A rigid body: velocity, mass, optional gravity and instant impulses, integrated by the physics
// world at the start of every frame. It collides through a collider on its own object: solid
// contacts stop its motion along the contact normal (no bounce), a collider it starts touching
// calls onCollisionEnter once on its behaviours, and a trigger it enters calls onTriggerEnter.
// A body whose collider is off, or that is a trigger, only moves.
//
// Scene settings: "mass" (above 0), "useGravity".

#include "platform/core/component.h"
#include "platform/physics/touch_memory.h"

namespace engine {

class Collider;
class PhysicsWorld;

class Rigidbody : public Component {
  public:
    Vec3 velocity{};  // z is kept but not integrated: z only orders drawing
    bool useGravity = true;

    void configure(Config& c) override;

    float mass() const { return mass_; }
    // Throws std::invalid_argument unless mass is above 0.
    void setMass(float mass);
    // An instant change of velocity by impulse / mass.
    void addImpulse(Vec3 impulse) { velocity += impulse / mass_; }

    // The enabled collider on the body's object, if any.
    Collider* collider() const;

    // One step of dt seconds; called by the physics world.
    void step(PhysicsWorld& world, float dt);

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    float mass_ = 1;
    TouchMemory contacts_;
    TouchMemory triggers_;
};

}  // namespace engine
