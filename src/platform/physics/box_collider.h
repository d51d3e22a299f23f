#pragma once
// A box collider in world units. Its size does not follow the object's scale: world sprites are
// scaled by hundreds, and their colliders are given in plain units.
// Scene settings: "size": [w, h], "center": [x, y] (offset from the object's world position),
// "trigger": bool.

#include "platform/physics/collider.h"

namespace engine {

class BoxCollider : public Collider, private PlacementWatcher {
  public:
    BoxCollider() = default;
    ~BoxCollider() override;

    Vec2 size() const { return size_; }
    void setSize(Vec2 size);
    Vec2 center() const { return center_; }
    void setCenter(Vec2 center);

    void configure(Config& c) override;
    Box2 bounds() const override;

  private:
    void placementChanged() override;

    Vec2 size_{1, 1};
    Vec2 center_{0, 0};
    // The last box, kept until the object may have moved (its transform tells, see
    // Transform::watch) or the box changed: most colliders stand still.
    mutable Box2 kept_;
    mutable bool valid_ = false;
    mutable bool watching_ = false;  // told by the transform
};

}  // namespace engine
