#pragma once
// A kinematic character controller: the object moves only through move(), which slides it along
// the solid colliders of the layers its object's layer collides with (read at every move, as
// the game switches the character's layer for protection).
//
// After the motion, the contact callback runs on every active behaviour of the object once for
// each collider touched. The game reads collisionFlags() inside that callback and expects the
// flags of the move before, so the new flags are stored only after the callbacks. Then every
// trigger the controller entered during the move calls onTriggerEnter once.
//
// Scene settings: "size": [w, h], "center": [x, y] (offset from the object's world position),
// "skinWidth" (the gap kept to surfaces), "stepOffset" (the highest ledge climbed while grounded).

#include "platform/core/component.h"
#include "platform/physics/box2.h"
#include "platform/physics/collision_flags.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/touch_memory.h"

namespace engine {

class CharacterController : public Component {
  public:
    Vec2 size{1, 2};
    Vec2 center{0, 0};
    float skinWidth = 0.02f;
    float stepOffset = 0.3f;

    void configure(Config& c) override;

    // Moves the object by delta (z as given, without collisions) and returns the flags of this
    // move. A disabled controller, or one on an inactive object, does not move.
    CollisionFlags move(Vec3 delta);
    CollisionFlags collisionFlags() const { return flags_; }
    bool isGrounded() const { return has(flags_, CollisionFlags::Below); }

    Box2 bounds() const;

  protected:
    void onDisable() override;

  private:
    CollisionFlags flags_ = CollisionFlags::None;
    TouchMemory triggers_;
    // A move made from one of its own callbacks moves the object but calls nothing, so a
    // callback that moves the character cannot recurse.
    bool inCallbacks_ = false;
    // The colliders near a move, kept for their memory; a move from a callback has its own.
    Nearby near_;
};

}  // namespace engine
