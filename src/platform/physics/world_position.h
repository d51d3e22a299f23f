#pragma once
// An object's world position without building matrices: every query reads the position of
// every collider near it, so this is the hot path of the physics.

#include "platform/core/object.h"

namespace engine {

inline Vec3 worldPosition(const Transform& t) {
    Vec3 p = t.localPosition();
    for (GameObject* a = t.gameObject().parent(); a; a = a->parent()) {
        const Transform& at = a->transform();
        p = Vec3::scale(at.localScale(), p);
        if (at.localRotation() != Quat{}) p = at.localRotation() * p;  // platforms rarely turn
        p += at.localPosition();
    }
    return p;
}

}  // namespace engine
