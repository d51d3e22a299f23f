/*
 * Carries out a character's move: gather the colliders nearby, slide the box along the solids,
 * store the new position, then report contacts and entered triggers to the object's behaviours.
 * Contacts lead back to colliders by index and then by id, because a callback may switch one off
 * midway. flags_ keeps the previous move's result until the contact callbacks are over, and
 * slideMove takes its grounded state from there.
 */
#include "platform/physics/character_controller.h"

#include <cmath>

#include "platform/core/config.h"
#include "platform/core/engine.h"
#include "platform/physics/box_shape.h"
#include "platform/physics/collider.h"
#include "platform/physics/controller_hit.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/slide_move.h"

namespace engine {

void CharacterController::configure(Config& c) {
    readBoxShape(c, size, center);
    if (c.field("skinWidth", skinWidth) &&
        !(skinWidth >= 0 && skinWidth < std::min(size.x, size.y) / 2))
        c.fail("skinWidth", "must be at least 0 and less than half the controller's size");
    if (c.field("stepOffset", stepOffset) && !(stepOffset >= 0 && stepOffset <= size.y))
        c.fail("stepOffset", "must be between 0 and the controller's height");
}

Box2 CharacterController::bounds() const {
    return boxOn(transform(), center, size);
}

void CharacterController::onDisable() {
    // Remembered triggers go along with the flags, so nothing from before the switch-off carries
    // into the next move.
    flags_ = CollisionFlags::None;
    triggers_.clear();
}

CollisionFlags CharacterController::move(Vec3 delta) {
    if (!isActiveAndEnabled()) return CollisionFlags::None;
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y) || !std::isfinite(delta.z)) {
        log::error("CharacterController on '", gameObject().path(), "': move by ", delta,
                   " ignored, it is not a finite vector");
        return CollisionFlags::None;
    }
    GameObject& self = gameObject();
    PhysicsWorld& world = attachPhysics(engine());

    const Vec3 start = transform().position();
    const Box2 box = bounds();
    const Vec2 d{delta.x, delta.y};
    // Spans the start and end boxes, widened on every side by what a step or the skin may add: 0.3
    // + 0.02 with the default settings, plus the contact slack.
    const Box2 region =
        box.merged(box.moved(d)).grown(stepOffset + skinWidth + 2 * kContactEpsilon);
    Nearby own;
    // A nested move fills its own lists, since the outer move still indexes near_ through its
    // contacts.
    Nearby& near = inCallbacks_ ? own : near_;
    world.gather(region, {.layer = self.layer(), .ignore = &self}, near);

    SlideResult r = slideMove(box, d, {skinWidth, stepOffset, isGrounded()}, near.solidBoxes);
    const Vec3 end = start + Vec3{r.moved.x, r.moved.y, delta.z};
    transform().setPosition(end);
    const Vec3 placed = transform().position();  // as stored, which may round under a parent
    // A nested move ends here and stores its flags at once. If it came from a contact callback,
    // the outer move overwrites them after its loop; if it came from a trigger callback, they
    // stay.
    if (inCallbacks_) {
        flags_ = r.flags;
        return r.flags;
    }

    inCallbacks_ = true;
    const float length = d.length();
    const Vec3 direction = length > 0 ? Vec3{d.x / length, d.y / length, 0} : Vec3{};
    for (const SlideContact& c : r.contacts) {
        if (!self.activeInHierarchy() || self.destroyRequested()) break;
        // An earlier callback may have switched this collider off.
        Collider* col = world.collider(near.solids[c.solid].id);
        if (!col) continue;
        ControllerColliderHit hit{
            .controller = this,
            .collider = col,
            .gameObject = &col->gameObject(),
            .point = {c.point.x, c.point.y, end.z},
            .normal = {c.normal.x, c.normal.y, 0},
            .moveDirection = direction,
            .moveLength = length,
        };
        engine().sendToBehaviours(self, "onControllerColliderHit",
                                  [&](Behaviour& b) { b.onControllerColliderHit(hit); });
    }
    flags_ = r.flags;

    // Triggers passed through count too; a callback that moved the object leaves only where it
    // is now.
    const Box2 now = bounds();
    std::span<const Box2> swept = r.swept();
    // Compared with the position read back, not with end, so that rounding under a parent is not
    // taken for a callback's move.
    if (transform().position() != placed) {
        world.gather(now, {.layer = self.layer(), .ignore = &self}, near);
        swept = {&now, 1};
    }
    // The first list holds the triggers met along the way, the second those overlapped where the
    // object now stands.
    std::vector<ColliderTouch> entered =
        triggers_.update(near.triggersIn(swept), near.triggersIn({&now, 1}));
    world.sendEnters(self, entered, "onTriggerEnter",
                     [](Behaviour& b, Collider& c) { b.onTriggerEnter(c); });
    inCallbacks_ = false;
    return r.flags;
}

}  // namespace engine
