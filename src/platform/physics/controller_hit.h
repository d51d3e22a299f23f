#pragma once
// What a character controller's contact callback receives: the collider touched during the
// move, its object, the controller, and where and how it was touched.

#include "platform/core/object.h"

namespace engine {

class CharacterController;
class Collider;

struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;  // the collider's object
    Vec3 point{};                      // on the collider's face
    Vec3 normal{};                     // from the collider towards the controller
    Vec3 moveDirection{};              // unit direction of the whole move
    float moveLength = 0;              // length of the move asked for

    Transform& transform() const { return gameObject->transform(); }
};

}  // namespace engine
