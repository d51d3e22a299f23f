/*
 * Keeps the registered colliders and bodies and answers queries about them. overlap() and sweep()
 * walk the whole collider list, while gather() asks the index for the few near a region; all three
 * apply the same filter. Touches carry an id, so sendEnters() can look up whether a collider is
 * still registered before using it. add() and remove() must keep the list, the slots, the id map
 * and the index in step. attachPhysics() creates the world on first use and hooks its step into
 * the frame.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace engine {

void Nearby::clear() {
    solidBoxes.clear();
    solids.clear();
    triggerBoxes.clear();
    triggers.clear();
}

std::vector<ColliderTouch> Nearby::triggersIn(std::span<const Box2> regions) const {
    std::vector<ColliderTouch> out;
    for (size_t i = 0; i < triggers.size(); ++i)
        for (const Box2& r : regions)
            if (triggerBoxes[i].overlaps(r)) {
                out.push_back(triggers[i]);
                // Stops at the first match, so a trigger crossed by several regions is listed
                // once.
                break;
            }
    return out;
}

uint32_t PhysicsWorld::layerMask(const QueryFilter& filter) const {
    // The layer's row of the matrix, read once per query rather than once per collider.
    if (filter.layer < 0) return ~0u;
    // Bit l stands for layer l: a filter layer that collides with layers 0 and 3 gives binary
    // 1001, which is 9.
    uint32_t layers = 0;
    for (size_t l = 0; l < engine_.layerNames().size(); ++l)
        if (engine_.layersCollide(filter.layer, int(l))) layers |= 1u << l;
    return layers;
}

namespace {
bool passes(const Collider& c, const QueryFilter& filter, uint32_t layers) {
    const GameObject& o = c.gameObject();
    if (&o == filter.ignore || o.destroyRequested()) return false;
    if (c.isTrigger && !filter.triggers) return false;
    // The range is tested first because shifting by a negative amount or by 32 and more is
    // undefined. A collider on a layer outside 0 to 31 is therefore not found even when the filter
    // takes all layers.
    return o.layer() >= 0 && o.layer() < 32 && ((layers >> o.layer()) & 1u);
}
}  // namespace

template <class F>
void PhysicsWorld::forEach(const QueryFilter& filter, F&& f) const {
    const uint32_t layers = layerMask(filter);
    for (Collider* c : colliders_)
        if (passes(*c, filter, layers)) f(*c);
}

std::vector<Collider*> PhysicsWorld::overlap(const Box2& box, const QueryFilter& filter) const {
    std::vector<Collider*> out;
    forEach(filter, [&](Collider& c) {
        if (c.bounds().overlaps(box)) out.push_back(&c);
    });
    return out;
}

namespace {

// Where a box moving along d first touches s, as a fraction of d; the box is the Minkowski
// point at its centre against s grown by the box's half size.
std::optional<SweepHit> sweepOne(const Box2& box, Vec2 d, const Box2& s) {
    Vec2 c = box.centre();
    Vec2 half = box.size() * 0.5f;
    float enter = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    int hitAxis = -1;
    for (int a = 0; a < 2; ++a) {
        // For a box 1 wide centred at x = 0, moving by 4 towards s from 2 to 3, lo is 1.5 and hi
        // is 3.5. It enters at 1.5 / 4 = 0.375 and leaves at 0.875.
        float lo = axis(s.min, a) - axis(half, a), hi = axis(s.max, a) + axis(half, a);
        float ca = axis(c, a), da = axis(d, a);
        // Without motion on this axis there is nothing to divide by: the box either misses s for
        // the whole sweep or the axis sets no limit. Merely touching counts as a miss, so a box
        // can slide along a surface.
        if (da == 0) {
            if (ca <= lo || ca >= hi) return std::nullopt;
            continue;
        }
        float t1 = (lo - ca) / da, t2 = (hi - ca) / da;
        if (t1 > t2) std::swap(t1, t2);
        // The boxes meet once they overlap on both axes, so the later entry counts and its axis
        // tells which face was hit. On a tie x wins, as the comparison is strict.
        if (t1 > enter) enter = t1, hitAxis = a;
        exit = std::min(exit, t2);
    }
    // hitAxis stays negative when d is zero. An entry below 0 lies behind the start and one above
    // 1 beyond the end of the sweep, while exactly 0, a box already resting against s and moving
    // into it, is a hit.
    if (hitAxis < 0 || enter >= exit || enter < 0 || enter > 1) return std::nullopt;
    SweepHit h;
    h.fraction = enter;
    float da = axis(d, hitAxis);
    axisRef(h.normal, hitAxis) = da > 0 ? -1.0f : 1.0f;
    Box2 at = box.moved(d * enter);
    int p = 1 - hitAxis;
    axisRef(h.point, hitAxis) = da > 0 ? axis(s.min, hitAxis) : axis(s.max, hitAxis);
    // Along the face, the point is the middle of the stretch the two boxes share at the moment of
    // contact.
    axisRef(h.point, p) =
        (std::max(axis(at.min, p), axis(s.min, p)) + std::min(axis(at.max, p), axis(s.max, p))) *
        0.5f;
    return h;
}

}  // namespace

std::optional<SweepHit> PhysicsWorld::sweep(const Box2& box, Vec2 delta,
                                            const QueryFilter& filter) const {
    std::optional<SweepHit> best;
    forEach(filter, [&](Collider& c) {
        Box2 b = c.bounds();
        if (b.overlaps(box)) return;
        auto h = sweepOne(box, delta, b);
        // The strict comparison keeps the collider found first when two are hit at the same
        // fraction.
        if (h && (!best || h->fraction < best->fraction)) {
            best = h;
            best->collider = &c;
        }
    });
    return best;
}

void PhysicsWorld::gather(const Box2& region, const QueryFilter& filter, Nearby& out) const {
    out.clear();
    auto take = [&](Collider& c) {
        Box2 b = c.bounds();
        // Inclusive: a box resting against the region's edge still matters.
        if (b.max.x < region.min.x || b.min.x > region.max.x || b.max.y < region.min.y ||
            b.min.y > region.max.y)
            return;
        // Boxes and touches are pushed in pairs, so the same index fits both lists; triggersIn()
        // and the controller's contact loop rely on that.
        ColliderTouch t{&c, c.physicsId()};
        if (c.isTrigger) {
            out.triggerBoxes.push_back(b);
            out.triggers.push_back(t);
        } else {
            out.solidBoxes.push_back(b);
            out.solids.push_back(t);
        }
    };
    // The index needs finite edges for its binary search, so otherwise the whole list is walked.
    if (!(std::isfinite(region.min.x) && std::isfinite(region.max.x))) {
        forEach(filter, take);
        return;
    }
    // The few near the region, in the order of the world's list as the walk of it finds them.
    index_.near(region, near_);
    std::sort(near_.begin(), near_.end(),
              [](const Collider* a, const Collider* b) { return a->slot_ < b->slot_; });
    const uint32_t layers = layerMask(filter);
    for (Collider* c : near_)
        if (passes(*c, filter, layers)) take(*c);
}

Collider* PhysicsWorld::collider(uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

void PhysicsWorld::sendEnters(GameObject& mover, const std::vector<ColliderTouch>& entered,
                              std::string_view callback,
                              const std::function<void(Behaviour&, Collider&)>& send) {
    for (const ColliderTouch& t : entered) {
        if (!mover.activeInHierarchy() || mover.destroyRequested()) return;
        // An earlier callback may have switched this one off.
        Collider* c = collider(t.id);
        if (!c) continue;
        engine_.sendToBehaviours(mover, callback, [&](Behaviour& b) { send(b, *c); });
    }
}

void PhysicsWorld::step(float dt) {
    if (dt <= 0 || bodies_.empty()) return;
    // Callbacks may add or remove bodies: walk a copy and skip the ones gone since.
    std::vector<Rigidbody*> list = bodies_;
    // The copy may hold pointers to bodies destroyed by an earlier callback, so each is looked up
    // in bodies_ before it is dereferenced.
    for (Rigidbody* b : list)
        if (std::find(bodies_.begin(), bodies_.end(), b) != bodies_.end()) b->step(*this, dt);
}

void PhysicsWorld::add(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    // Ids start at 1 and count up, which leaves 0 to mean unregistered and keeps a touch
    // remembered from an earlier registration from matching this one.
    c.physicsId_ = nextId_++;
    c.slot_ = colliders_.size();
    colliders_.push_back(&c);
    byId_[c.physicsId_] = &c;
    index_.add(c);
}

void PhysicsWorld::remove(Collider& c) {
    if (c.world_ != this) return;
    index_.remove(c);
    // Swap with the last one so removal costs the same for a thousand coins.
    Collider* last = colliders_.back();
    // Removing slot 1 of four moves the collider from slot 3 into it. When c is itself the last,
    // both writes change nothing and pop_back drops it.
    colliders_[c.slot_] = last;
    last->slot_ = c.slot_;
    colliders_.pop_back();
    byId_.erase(c.physicsId_);
    c.world_ = nullptr;
    c.physicsId_ = 0;
}

void PhysicsWorld::add(Rigidbody& b) {
    // A body listed twice would be stepped twice in a frame.
    if (std::find(bodies_.begin(), bodies_.end(), &b) == bodies_.end()) bodies_.push_back(&b);
}

void PhysicsWorld::remove(Rigidbody& b) {
    std::erase(bodies_, &b);
}

PhysicsWorld& attachPhysics(Engine& engine) {
    // Later calls return here, so the step hook is added just once per provided world.
    if (auto* w = engine.service<PhysicsWorld>()) return *w;
    auto world = std::make_shared<PhysicsWorld>(engine);
    engine.provide<PhysicsWorld>(world);
    PhysicsWorld* raw = world.get();
    // The hook holds a plain pointer, so the world must live as long as the hook can run; once
    // this function returns, only the pointer handed to provide() can keep it alive.
    engine.addHook(Phase::Physics, [raw, &engine] { raw->step(engine.deltaTime()); });
    return *raw;
}

void registerPhysicsComponents() {
    auto& r = Registry::instance();
    r.add<BoxCollider>("BoxCollider");
    r.add<CharacterController>("CharacterController");
    r.add<Rigidbody>("Rigidbody");
}

}  // namespace engine
