/*
 * Keeps the object tree, the placement of its objects and their active flags. Changing a transform
 * marks it and its descendants stale; the world matrix is worked out again only when read, with
 * the parent brought up to date first. Repeated equal turns are merely counted, so settle() has to
 * come before rotation_ is used. Activation works out the flags of a whole subtree first and only
 * then calls the engine.
 */
#include "platform/core/object.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace engine {

// --- Transform ------------------------------------------------------------------------------

Transform* Transform::parent() const {
    return owner_.parent() ? &owner_.parent()->transform() : nullptr;
}

Mat4 Transform::parentToWorld() const {
    return owner_.parent() ? owner_.parent()->transform().localToWorld() : Mat4{};
}

void Transform::recompute() const {
    // Counted turns are not yet in rotation_, and the matrix would miss them.
    settle();
    const Mat4 local = Mat4::trs(position_, rotation_, scale_);
    if (GameObject* p = owner_.parent()) {
        const Transform& up = p->transform();
        up.refresh();
        world_ = up.world_ * local;
        // Kept beside the matrix because scale is mixed into the matrix columns; the product of
        // the rotations stays free of it.
        worldRotation_ = up.worldRotation_ * rotation_;
    } else {
        world_ = local;
        worldRotation_ = rotation_;
    }
    // An exact comparison: spin() may only count turns under a parent for which this holds.
    unturned_ = worldRotation_ == Quat{};
    stale_ = false;
}

Mat4 Transform::localToWorld() const {
    refresh();
    return world_;
}

void Transform::changed() {
    // Below a stale transform everything is stale already, so the walk can stop. This holds
    // because recompute() refreshes the parent first: no child becomes fresh under a stale parent.
    if (stale_) return;
    stale_ = true;
    for (GameObject* c : owner_.children())
        c->transform().changed();
}

void Transform::rotated() {
    // A turn leaves the object's own position alone; only children are carried along.
    if (!owner_.children().empty()) placed();
}

void Transform::unwatch() {
    watched_ = false;
    // The link is read after the callback, so placementChanged() must not remove its own watcher:
    // that clears the link and ends the walk early.
    for (PlacementWatcher* w = watchers_; w; w = w->nextWatcher_)
        w->placementChanged();
    for (GameObject* c : owner_.children())
        c->transform().placed();
}

void Transform::addWatcher(PlacementWatcher& w) const {
    // The list runs through the watchers themselves, so a watcher can be in only one list, once,
    // and must be removed before it is destroyed.
    w.nextWatcher_ = watchers_;
    watchers_ = &w;
}

void Transform::removeWatcher(PlacementWatcher& w) const {
    // Walking the links rather than the nodes lets the first watcher be unhooked like any other.
    // One that is not listed is ignored.
    for (PlacementWatcher** at = &watchers_; *at; at = &(*at)->nextWatcher_)
        if (*at == &w) {
            *at = w.nextWatcher_;
            w.nextWatcher_ = nullptr;
            return;
        }
}

void Transform::setPosition(Vec3 world) {
    setLocalPosition(owner_.parent() ? parentToWorld().inverseAffine().point(world) : world);
}

Quat Transform::rotation() const {
    refresh();
    return worldRotation_;
}

void Transform::setRotation(Quat world) {
    setLocalRotation(owner_.parent() ? owner_.parent()->transform().rotation().inverse() * world
                                     : world);
}

// Multiplies the scales axis by axis up to the root and ignores rotations, so under a turned,
// unevenly scaled parent it is only an approximation.
Vec3 Transform::lossyScale() const {
    Vec3 s = scale_;
    for (GameObject* p = owner_.parent(); p; p = p->parent())
        s = Vec3::scale(s, p->transform().localScale());
    return s;
}

void Transform::translate(Vec3 delta) {
    settle();
    // delta is along the object's own axes; the local rotation brings it into the parent's space,
    // where position_ lives.
    setLocalPosition(position_ + rotation_ * delta);
}

// Swings the position about the point and then turns the object by the same amount, in world
// space. From (2, 0, 0), 90 degrees about z at the origin leads to (0, 2, 0).
void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::angleAxis(degrees, axis);
    Vec3 world = position();
    // Turning about its own position (a spinning coin) leaves the position as it is, exactly.
    if (!(world == point)) setPosition(point + q * (world - point));
    turn(q);
}

// Cheap path for an object turned by the same step again and again: it counts the step and leaves
// the multiplying to settle(). Under an unturned parent a world turn is simply q * rotation_,
// which is what makes counting possible.
void Transform::spin(Quat q) {
    // Under a turned parent the turn is made at once, as turn() makes it.
    if (GameObject* p = owner_.parent()) {
        const Transform& up = p->transform();
        up.refresh();
        if (!up.unturned_) {
            turn(q);
            return;
        }
    }
    // The same turn bit for bit, or the ones counted are multiplied in first.
    if (pendingTurns_ > 0 && std::memcmp(&pendingTurn_, &q, sizeof q) != 0) settle();
    pendingTurn_ = q;
    ++pendingTurns_;
    rotated();
    changed();
}

void Transform::turn(Quat q) {
    settle();
    // setRotation(q * rotation()) with the parent's rotation walked up to once, not twice.
    if (GameObject* p = owner_.parent()) {
        // Coins sit under groups that never turn: the products by the identity are left out.
        if (const Quat up = p->transform().rotation(); up != Quat{})
            setLocalRotation(up.inverse() * (q * (up * rotation_)));
        else
            setLocalRotation(q * rotation_);
    } else {
        setLocalRotation(q * rotation_);
    }
}

// --- GameObject -----------------------------------------------------------------------------

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), id_(engine.allocateObjectId()), name_(std::move(name)) {}

// Defined here, where component.h makes Component complete, as deleting the owned components
// requires.
GameObject::~GameObject() = default;

const std::string& GameObject::layerName() const {
    return engine_->layerName(layer_);
}

void GameObject::setLayer(std::string_view name) {
    int i = engine_->layerIndex(name);
    // Thrown before layer_ is touched, so the object keeps its old layer.
    if (i < 0) throw std::invalid_argument("unknown layer \"" + std::string(name) + "\"");
    layer_ = i;
}

void GameObject::refreshActive(bool parentActive, std::vector<GameObject*>& changed) {
    bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        // Only objects whose effective flag flipped are collected, a parent ahead of its children.
        changed.push_back(this);
    }
    for (auto* c : children_)
        c->refreshActive(now, changed);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!inWorld_) return;  // flags are worked out when the object enters the world
    std::vector<GameObject*> changed;
    // Under an inactive parent nothing flips: setActive(true) then changes activeSelf_ alone and
    // causes no callback.
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true, changed);
    // Every flag is final before the first callback, so callbacks see the whole new state.
    for (auto* o : changed) {
        if (o->activeInHierarchy_)
            engine_->onActivated(*o);
        else
            engine_->onDeactivated(*o);
    }
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Checked before anything is changed, so a refused parent leaves the tree as it was.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::invalid_argument("an object cannot be its own ancestor");
    // Read while the old parent is still in place; afterwards the world pose could not be
    // recovered.
    Vec3 wp = transform_.position();
    Quat wr = transform_.rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    transform_.placed();
    hierarchyChanged();
    if (parent_) parent_->children_.push_back(this);
    // The cached world matrix still belongs to the old parent and has to be dropped, for the
    // descendants too.
    transform_.changed();
    if (worldPositionStays) {
        // Position and rotation are restored in world space, but the local scale is kept, so the
        // size in the world can change with the parent's scale.
        transform_.setPosition(wp);
        transform_.setRotation(wr);
    }
    if (inWorld_) {
        std::vector<GameObject*> changed;
        refreshActive(parent_ ? parent_->activeInHierarchy_ : true, changed);
        for (auto* o : changed) {
            if (o->activeInHierarchy_)
                engine_->onActivated(*o);
            else
                engine_->onDeactivated(*o);
        }
    }
}

// Follows names separated by slashes, one level of children each: "a/b" is child b of child a. The
// first of several equal names wins, an empty path gives the object itself, and a missing name
// gives null.
GameObject* GameObject::child(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : cur->children_)
            if (c->name_ == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

GameObject* GameObject::root() {
    GameObject* r = this;
    while (r->parent_)
        r = r->parent_;
    return r;
}

std::string GameObject::path() const {
    // Starts with the root's own name, whereas child() expects a path that begins below the object
    // it is called on.
    std::string p = name_;
    for (GameObject* a = parent_; a; a = a->parent_)
        p = a->name_ + "/" + p;
    return p;
}

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
    c->owner_ = this;
    // Taken before the move, which empties c. The owner is set before the engine hears of the
    // component.
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_->componentAdded(*this, ref);
    return ref;
}

// --- ObjectRef ------------------------------------------------------------------------------

ObjectRef::ObjectRef(GameObject* obj) {
    if (obj) {
        engine_ = &obj->engine();
        id_ = obj->id();
    }
}

GameObject* ObjectRef::get() const {
    // Looks the object up by id on each call instead of holding a pointer; id 0 stands for no
    // object.
    return engine_ && id_ ? engine_->objectById(id_) : nullptr;
}

}  // namespace engine
