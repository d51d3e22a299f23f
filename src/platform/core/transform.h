#pragma once
// Local position, rotation and scale of a scene object; world values come through the
// parent chain, so moving a parent moves its children with it.

#include "platform/core/math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return position_; }
    void setLocalPosition(Vec3 p) { position_ = p; }
    Quat localRotation() const { return rotation_; }
    void setLocalRotation(Quat q) { rotation_ = q; }
    Vec3 localEulerAngles() const { return rotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 degrees) { rotation_ = Quat::euler(degrees); }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) { scale_ = s; }

    Vec3 position() const { return localToWorld().translation(); }
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 lossyScale() const;

    Mat4 localToWorld() const;
    Mat4 parentToWorld() const;

    // Moves along the object's own axes, as a step of a velocity in local space.
    void translate(Vec3 delta);
    // Rotates the object's position and rotation about an axis through a world point.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);

  private:
    GameObject& owner_;
    Vec3 position_{};
    Quat rotation_{};
    Vec3 scale_{1, 1, 1};
};

}  // namespace engine
