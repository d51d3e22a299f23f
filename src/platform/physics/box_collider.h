#pragma once
// A box collider in world units. Its size does not follow the object's scale: world sprites are
// scaled by hundreds, and their colliders are given in plain units.
// Scene settings: "size": [w, h], "center": [x, y] (offset from the object's world position),
// "trigger": bool.

#include "platform/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
  public:
    Vec2 size{1, 1};
    Vec2 center{0, 0};

    void configure(Config& c) override;
    Box2 bounds() const override;

  private:
    // The last box, kept while nothing that places it changed: most colliders stand still
    // while every query reads them all.
    struct Kept {
        uint64_t key = 0, reparentings = 0;
        Vec2 size, center;
        Box2 box;
        bool valid = false;
    };
    mutable Kept kept_;
};

}  // namespace engine
