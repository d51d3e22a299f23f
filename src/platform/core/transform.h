#pragma once
// Local position, rotation and scale of a scene object; world values come through the
// parent chain, so moving a parent moves its children with it. The world matrix is kept until
// the object or one of its ancestors changes (a change marks the subtree), so reading world
// values many times a frame costs one matrix product per change, not one per ancestor per read;
// the world rotation is kept the same way.

#include <cstring>

#include "platform/core/math.h"

namespace engine {

class GameObject;

// Told when the object it watches (see Transform::watch) may have moved in the world.
class PlacementWatcher {
  public:
    virtual void placementChanged() = 0;

  protected:
    ~PlacementWatcher() = default;

  private:
    friend class Transform;
    PlacementWatcher* nextWatcher_ = nullptr;
};

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition() const { return position_; }
    // Setting a value as it is (an anchor or a clip holding still, every frame) changes
    // nothing: the kept world values stay right.
    void setLocalPosition(Vec3 p) {
        if (sameBits(p, position_)) return;
        position_ = p;
        placed();
        changed();
    }
    Quat localRotation() const {
        settle();
        return rotation_;
    }
    void setLocalRotation(Quat q) {
        if (pendingTurns_ == 0 && sameBits(q, rotation_)) return;
        rotation_ = q;
        pendingTurns_ = 0;
        rotated();
        changed();
    }
    Vec3 localEulerAngles() const {
        settle();
        return rotation_.eulerAngles();
    }
    void setLocalEulerAngles(Vec3 degrees) { setLocalRotation(Quat::euler(degrees)); }
    Vec3 localScale() const { return scale_; }
    void setLocalScale(Vec3 s) {
        if (sameBits(s, scale_)) return;
        scale_ = s;
        placed();
        changed();
    }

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
    // rotateAround(position(), axis, degrees) for q = Quat::angleAxis(degrees, axis), without
    // finding the position it keeps. Equal turns in a row are counted and multiplied in, in
    // order, when the rotation is next read: a spinning coin that nothing looks at (headless
    // play) costs no products, and one that is read has the very same rotation.
    void spin(Quat q);

    // The kept world matrix of this object and everything under it is out of date (its
    // parent changed).
    void changed();

    // A value that follows where this object is in the world (a collider's box) is kept while
    // the object is watched: watch() watches it and its ancestors, and the first change that can
    // move it or anything under it (its position or scale, its rotation while it has children,
    // a new parent) unwatches it and everything under it, telling each unwatched object's
    // watchers. A collider is told at once, so nothing has to ask every collider in every query.
    void watch() const {
        for (const Transform* t = this; t && !t->watched_; t = t->parent())
            t->watched_ = true;
    }
    bool watched() const { return watched_; }
    // A watcher is told until it is removed, and removes itself before it goes.
    void addWatcher(PlacementWatcher& w) const;
    void removeWatcher(PlacementWatcher& w) const;
    // Something that places this object changed (see watch()).
    void placed() {
        if (watched_) unwatch();
    }

  private:
    template <class V>
    static bool sameBits(const V& a, const V& b) {
        return std::memcmp(&a, &b, sizeof(V)) == 0;
    }
    void turn(Quat q);      // by q about the world's axes, in place
    void refresh() const {  // makes the kept world values current
        if (stale_) recompute();
    }
    void recompute() const;
    void rotated();
    void settle() const {  // multiplies in the turns counted by spin()
        for (; pendingTurns_ > 0; --pendingTurns_)
            rotation_ = pendingTurn_ * rotation_;
    }

    void unwatch();

    // A watched object has only watched ancestors, so the walk of a change stops at the first
    // object under it that nobody watches.
    mutable bool watched_ = false;
    mutable PlacementWatcher* watchers_ = nullptr;

    GameObject& owner_;
    Vec3 position_{};
    mutable Quat rotation_{};
    // Turns by pendingTurn_ not yet in rotation_; the object is stale while there are any.
    mutable Quat pendingTurn_{};
    mutable uint32_t pendingTurns_ = 0;
    Vec3 scale_{1, 1, 1};
    // A stale object has only stale objects under it: one that is read makes its ancestors
    // current first. The world rotation is kept with the matrix (the same products as
    // walking up the chain, once per change).
    mutable Mat4 world_{};
    mutable Quat worldRotation_{};
    mutable bool unturned_ = true;  // worldRotation_ is no turn at all
    mutable bool stale_ = true;
};

}  // namespace engine
