#pragma once
// What a rigid body's collision callback receives: the other collider it started touching.

#include "platform/core/object.h"

namespace engine {

class Collider;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // its object
    Rigidbody* rigidbody = nullptr;    // the other object's body, when it has one
    Vec3 point{};
    Vec3 normal{};            // from the other collider towards the body
    Vec3 relativeVelocity{};  // of the body against the other, before the contact stopped it

    Transform& transform() const { return gameObject->transform(); }
};

}  // namespace engine
