#pragma once
// The physics world, an engine service: the colliders and rigid bodies that take part, overlap
// and sweep queries that honour the project's layer collision matrix, and the rigid-body step
// at the start of every frame (with the frame's scaled time).

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/physics/box2.h"
#include "platform/physics/collider_index.h"
#include "platform/physics/touch_memory.h"

namespace engine {

class Behaviour;
class Collider;
class Engine;
class GameObject;
class Rigidbody;

struct QueryFilter {
    int layer = -1;                      // only colliders this layer collides with; -1: all
    const GameObject* ignore = nullptr;  // the asking object's own colliders
    bool triggers = true;
};

struct SweepHit {
    Collider* collider = nullptr;
    float fraction = 0;  // of the sweep, where the box first touches
    Vec2 normal;         // from the collider towards the box
    Vec2 point;          // on the collider's face
};

// Colliders near a region, split into solids and triggers, boxes alongside.
struct Nearby {
    std::vector<Box2> solidBoxes;
    std::vector<ColliderTouch> solids;
    std::vector<Box2> triggerBoxes;
    std::vector<ColliderTouch> triggers;
    void clear();
    // The triggers overlapping any of the regions.
    std::vector<ColliderTouch> triggersIn(std::span<const Box2> regions) const;
};

class PhysicsWorld {
  public:
    static constexpr Vec3 kDefaultGravity{0, -30, 0};

    explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Engine& engine() const { return engine_; }
    Vec3 gravity = kDefaultGravity;  // for bodies that use gravity

    // Colliders overlapping the box (sharing an edge is not overlapping).
    std::vector<Collider*> overlap(const Box2& box, const QueryFilter& filter = {}) const;
    // The first collider the box runs into on its way along delta; colliders it overlaps at the
    // start are passed through.
    std::optional<SweepHit> sweep(const Box2& box, Vec2 delta,
                                  const QueryFilter& filter = {}) const;
    void gather(const Box2& region, const QueryFilter& filter, Nearby& out) const;

    // The collider registered under this id, or null once it has been switched off.
    Collider* collider(uint64_t id) const;
    size_t colliderCount() const { return colliders_.size(); }

    // Calls `send` on the mover's behaviours once for each touch whose collider is still on,
    // until the mover itself is switched off or destroyed.
    void sendEnters(GameObject& mover, const std::vector<ColliderTouch>& entered,
                    std::string_view callback,
                    const std::function<void(Behaviour&, Collider&)>& send);

    void step(float dt);

    // Called by colliders and bodies on enable and disable.
    void add(Collider& c);
    void remove(Collider& c);
    void loosen(Collider& c) { index_.loosen(c); }  // its box may have changed
    void add(Rigidbody& b);
    void remove(Rigidbody& b);

  private:
    uint32_t layerMask(const QueryFilter& filter) const;
    template <class F>
    void forEach(const QueryFilter& filter, F&& f) const;

    Engine& engine_;
    std::vector<Collider*> colliders_;
    mutable ColliderIndex index_;
    mutable std::vector<Collider*> near_;  // a query's scratch
    std::unordered_map<uint64_t, Collider*> byId_;
    std::vector<Rigidbody*> bodies_;
    uint64_t nextId_ = 1;
};

// Provides the physics world (once) and runs its step in every frame.
PhysicsWorld& attachPhysics(Engine& engine);
void registerPhysicsComponents();

}  // namespace engine
