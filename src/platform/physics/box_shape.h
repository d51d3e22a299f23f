#pragma once
// The box that colliders and the character controller share: a size in world units and a centre
// offset from the object's world position, neither following the object's scale.

#include "platform/core/object.h"
#include "platform/physics/box2.h"
#include "platform/physics/world_position.h"

namespace engine {

class Config;

inline Box2 boxOn(const Transform& t, Vec2 center, Vec2 size) {
    Vec3 p = worldPosition(t);
    return Box2::around(Vec2{p.x, p.y} + center, size);
}

// Reads "size" and "center"; a size must be above 0 on both axes.
void readBoxShape(Config& c, Vec2& size, Vec2& center);

}  // namespace engine
