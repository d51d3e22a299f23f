/*
 * Moves a body through one frame and reports what it newly touched. A step adds gravity to the
 * velocity, gathers the colliders around the wanted path, lets slideMove shorten the displacement
 * and clears the velocity on each blocked axis. Touches are then compared with those remembered
 * from the step before, and callbacks go out last, after position, velocity and both memories are
 * written.
 */
#include "platform/physics/rigidbody.h"

#include <stdexcept>
#include <string>

#include "platform/core/config.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/slide_move.h"

namespace engine {

namespace {

// Bodies rest this far from surfaces, and count as touching what is within it.
constexpr float kBodySkin = 0.005f;

// The contact axis is the one along which the boxes overlap least.
void contactBetween(const Box2& body, const Box2& other, Vec3& point, Vec3& normal) {
    // The boxes may be a skin apart, which makes the overlap on that axis negative and so still
    // the smallest. A body 0.005 above a wide ground box overlaps it by 1 in x and -0.005 in y, so
    // the normal is (0, 1, 0).
    Vec2 lo{std::max(body.min.x, other.min.x), std::max(body.min.y, other.min.y)};
    Vec2 hi{std::min(body.max.x, other.max.x), std::min(body.max.y, other.max.y)};
    Vec2 mid = (lo + hi) * 0.5f;
    Vec2 d = body.centre() - other.centre();
    normal = hi.x - lo.x < hi.y - lo.y ? Vec3{d.x < 0 ? -1.0f : 1.0f, 0, 0}
                                       : Vec3{0, d.y < 0 ? -1.0f : 1.0f, 0};
    point = {mid.x, mid.y, 0};
}

}  // namespace

void Rigidbody::configure(Config& c) {
    float m = mass_;
    if (c.field("mass", m)) {
        // Written as a negation so that NaN is refused too; addImpulse divides by the mass.
        if (!(m > 0)) c.fail("mass", "must be above 0");
        mass_ = m;
    }
    c.field("useGravity", useGravity);
}

void Rigidbody::setMass(float mass) {
    if (!(mass > 0))
        throw std::invalid_argument("Rigidbody on '" + gameObject().path() +
                                    "': mass must be above 0, got " + std::to_string(mass));
    mass_ = mass;
}

Collider* Rigidbody::collider() const {
    for (auto& c : gameObject().components())
        if (auto* col = dynamic_cast<Collider*>(c.get()); col && col->physicsId()) return col;
    return nullptr;
}

void Rigidbody::onEnable() {
    attachPhysics(engine()).add(*this);
}

void Rigidbody::onDisable() {
    // Forgotten touches count as new once the body is enabled again.
    contacts_.clear();
    triggers_.clear();
    if (auto* w = engine().service<PhysicsWorld>()) w->remove(*this);
}

void Rigidbody::step(PhysicsWorld& world, float dt) {
    GameObject& self = gameObject();
    if (self.destroyRequested()) return;
    // Gravity comes before the displacement, so this step already moves with the new velocity.
    if (useGravity) velocity += world.gravity * dt;
    const Vec2 d{velocity.x * dt, velocity.y * dt};
    const Vec3 start = transform().position();
    Collider* col = collider();
    if (!col || col->isTrigger) {
        transform().setPosition(start + Vec3{d.x, d.y, 0});
        contacts_.clear();
        triggers_.clear();
        return;
    }

    const Box2 box = col->bounds();
    // The margin of 0.007 is wider than the 0.006 used for touching below, so whatever the body
    // can touch at its end is gathered.
    const Box2 region = box.merged(box.moved(d)).grown(kBodySkin + 2 * kContactEpsilon);
    Nearby near;
    world.gather(region, {.layer = self.layer(), .ignore = &self}, near);
    SlideResult r = slideMove(box, d, {.skin = kBodySkin}, near.solidBoxes);
    transform().setPosition(start + Vec3{r.moved.x, r.moved.y, 0});

    // Kept because callbacks need the speed of impact, which the next lines erase.
    const Vec3 before = velocity;
    if (has(r.flags, CollisionFlags::Sides)) velocity.x = 0;
    if (has(r.flags, CollisionFlags::Below) || has(r.flags, CollisionFlags::Above)) velocity.y = 0;

    const Box2 end = box.moved(r.moved);
    // The move stops a skin short of a surface, so the box must be grown to overlap what it rests
    // on.
    const Box2 reach = end.grown(kBodySkin + kContactEpsilon);
    std::vector<ColliderTouch> touching;
    for (size_t i = 0; i < near.solids.size(); ++i)
        if (near.solidBoxes[i].overlaps(reach)) touching.push_back(near.solids[i]);
    std::vector<ColliderTouch> hits = contacts_.update(touching, touching);
    // Triggers are tested along the whole path, so a fast body cannot jump over one, but only
    // those still overlapped at the end are remembered.
    std::vector<ColliderTouch> entered =
        triggers_.update(near.triggersIn(r.swept()), near.triggersIn({&end, 1}));
    world.sendEnters(self, hits, "onCollisionEnter", [&](Behaviour& b, Collider& other) {
        if (!col->physicsId()) return;  // an earlier callback switched the body's collider off
        Collision c{.collider = &other, .gameObject = &other.gameObject()};
        c.rigidbody = other.gameObject().get<Rigidbody>();
        contactBetween(end, other.bounds(), c.point, c.normal);
        c.point.z = start.z;
        c.relativeVelocity = before - (c.rigidbody ? c.rigidbody->velocity : Vec3{});
        b.onCollisionEnter(c);
    });
    world.sendEnters(self, entered, "onTriggerEnter", [&](Behaviour& b, Collider& c) {
        if (col->physicsId()) b.onTriggerEnter(c);
    });
}

}  // namespace engine
