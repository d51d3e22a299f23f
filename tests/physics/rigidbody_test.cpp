// Rigid bodies: impulses, gravity, collision and trigger callbacks, stopping at contacts.

#include <gtest/gtest.h>

#include "fixture.h"

namespace physicstest {
namespace {

using engine::Vec2;
using engine::Vec3;

// The expected values below rest on frames() advancing the engine by this much per step.
constexpr float kFrame = 1.0f / 60;

using RigidbodyTest = PhysicsTest;

struct ImpulseCase {
    const char* name;
    float mass;
    float impulse;
    float speed;
};
void PrintTo(const ImpulseCase& c, std::ostream* os) {
    *os << c.name;
}

class ImpulseTest : public PhysicsTest, public ::testing::WithParamInterface<ImpulseCase> {};

// The velocity must change inside addImpulse itself, before any step: 20 on mass 2 gives 10 at
// once. Without gravity or contacts it then stays, and six frames cover 10 * 6 / 60 = 1 unit.
TEST_P(ImpulseTest, InstantVelocityChangeIsImpulseOverMass) {
    const ImpulseCase& p = GetParam();
    auto& b = body("bullet", {0, 0}, {0.2f, 0.2f});
    b.setMass(p.mass);
    b.addImpulse({p.impulse, 0, 0});
    EXPECT_FLOAT_EQ(b.velocity.x, p.speed);
    frames(6);
    EXPECT_NEAR(b.transform().position().x, p.speed * 6 * kFrame, 1e-4);
    EXPECT_FLOAT_EQ(b.velocity.x, p.speed);
}

INSTANTIATE_TEST_SUITE_P(Masses, ImpulseTest,
                         ::testing::Values(ImpulseCase{"mass1", 1, 20, 20},
                                           ImpulseCase{"mass2", 2, 20, 10},
                                           ImpulseCase{"backwardsOnMass4", 4, -40, -10}),
                         [](const auto& info) { return info.param.name; });

// The refused value leaves the mass at 1, as it was before the call.
TEST_F(RigidbodyTest, MassMustBePositive) {
    auto& b = body("bullet", {0, 0}, {0.2f, 0.2f});
    EXPECT_THROW(b.setMass(0), std::invalid_argument);
    EXPECT_FLOAT_EQ(b.mass(), 1);
}

// The first frame adds -30/60 = -0.5. With gravity changed to -10 the second adds -10/60, which
// makes -40/60 in all, so the new setting works from the next step and the speed gained before is
// kept.
TEST_F(RigidbodyTest, GravityIsAWorldSettingAndFollowsScaledTime) {
    auto& b = body("stone", {0, 10}, {0.2f, 0.2f}, true);
    frames(1);
    EXPECT_FLOAT_EQ(b.velocity.y, -30 * kFrame);
    world->gravity = {0, -10, 0};
    frames(1);
    EXPECT_FLOAT_EQ(b.velocity.y, -40 * kFrame);
    eng->setTimeScale(0);
    // The stone is still falling at about -0.67 here, so only a frame time of zero can hold it in
    // place.
    Vec3 at = b.transform().position();
    frames(3);
    EXPECT_EQ(b.transform().position(), at);
}

// The bullet covers a third of a unit per frame and its centre reaches 1.4 during the fifth. The
// remaining frames keep it at the wall and must not report the contact again.
TEST_F(RigidbodyTest, HitsAWallOnceAndStopsAlongItsNormal) {
    box("tree", {2, 0}, {1, 4}, "Obstacle");
    auto& b = body("bullet", {0, 0}, {0.2f, 0.2f});
    b.velocity = {20, 3, 0};
    frames(10);
    auto& rec = recorder(b.gameObject());
    // Asserted, because notes[0] is read next.
    ASSERT_EQ(rec.count("collision"), 1);
    EXPECT_EQ(rec.notes[0].other, "tree");
    EXPECT_EQ(rec.notes[0].normal, (Vec3{-1, 0, 0}));
    // Only the part of the velocity along the normal is lost.
    EXPECT_FLOAT_EQ(b.velocity.x, 0);
    EXPECT_FLOAT_EQ(b.velocity.y, 3);  // slides along the face
    EXPECT_NEAR(b.transform().position().x, 1.5f - 0.1f, 0.01f);
}

// The fall of 0.9 takes about 15 of the 60 frames. Gravity pushes the stone into the ground in all
// the others, yet the lasting contact counts as one collision.
TEST_F(RigidbodyTest, RestsOnTheGroundWithOneCollision) {
    box("ground", {0, -0.5f}, {20, 1});
    auto& b = body("stone", {0, 1}, {0.2f, 0.2f}, true);
    frames(60);
    EXPECT_EQ(recorder(b.gameObject()).count("collision", "ground"), 1);
    EXPECT_NEAR(b.transform().position().y, 0.1f, 0.01f);
    EXPECT_FLOAT_EQ(b.velocity.y, 0);
}

TEST_F(RigidbodyTest, LayerMatrixDecidesWhatItHits) {
    box("tree", {2, 0}, {1, 4}, "Obstacle");
    auto& b = body("bullet", {0, 0}, {0.2f, 0.2f});
    b.gameObject().setLayer("PlayerSaveLayer");
    b.velocity = {20, 0, 0};
    frames(20);
    EXPECT_EQ(recorder(b.gameObject()).count("collision"), 0);
    // Twenty frames at 20 lead to about 6.7, well past the tree's far side at 2.5.
    EXPECT_GT(b.transform().position().x, 3);
}

// The bullet's own behaviour ends it on its first hit: a second obstacle touched in the same
// step must not be hit.
enum class Ending { Deactivate, Destroy, ColliderOff };
void PrintTo(Ending e, std::ostream* os) {
    *os << (e == Ending::Deactivate ? "deactivate"
            : e == Ending::Destroy  ? "destroy"
                                    : "colliderOff");
}

class EndedBodyTest : public PhysicsTest, public ::testing::WithParamInterface<Ending> {};

// The two boxes meet at y = 0 and share a face at x = 1.5. The bullet spans -0.2 to 0.2 in height,
// so it reaches both in the same step.
TEST_P(EndedBodyTest, StopsColliding) {
    box("lower", {2, -0.5f}, {1, 1}, "Obstacle");
    box("upper", {2, 0.5f}, {1, 1}, "Obstacle");
    auto& b = body("bullet", {0, 0}, {0.2f, 0.4f});
    // The callback works through this pointer. With Destroy, neither it nor `b` may be used once
    // the frames have run.
    engine::GameObject* bullet = &b.gameObject();
    // Counted in a local variable because the Recorder is gone together with a destroyed bullet.
    int hits = 0;
    recorder(*bullet).onCollision = [&](const engine::Collision&) {
        ++hits;
        switch (GetParam()) {
            case Ending::Deactivate:
                bullet->setActive(false);
                break;
            case Ending::Destroy:
                eng->destroy(bullet);
                break;
            case Ending::ColliderOff:
                bullet->get<engine::BoxCollider>()->setEnabled(false);
                break;
        }
    };
    b.velocity = {20, 0, 0};
    frames(30);  // the destroyed bullet is gone after the first of them
    EXPECT_EQ(hits, 1);
}

INSTANTIATE_TEST_SUITE_P(Endings, EndedBodyTest,
                         ::testing::Values(Ending::Deactivate, Ending::Destroy,
                                           Ending::ColliderOff));

// A body collides through its BoxCollider. With that off it still moves by its velocity, 20 frames
// * 20 / 60 = 6.67 units, and gets no callbacks at all.
TEST_F(RigidbodyTest, WithoutItsColliderItPassesThrough) {
    box("tree", {2, 0}, {1, 4});
    auto& b = body("bullet", {0, 0}, {0.2f, 0.2f});
    b.gameObject().get<engine::BoxCollider>()->setEnabled(false);
    b.velocity = {20, 0, 0};
    frames(20);
    EXPECT_EQ(recorder(b.gameObject()).notes.size(), 0u);
    EXPECT_NEAR(b.transform().position().x, 20 * 20 * kFrame, 1e-3);
}

// At 0.1 per frame the bullet overlaps the coin while its centre is between 0.65 and 1.35, which
// takes several frames but gives one entry. The end at 30 * 0.1 = 3 shows that no speed was lost.
TEST_F(RigidbodyTest, EntersATriggerOnceAndIsNotStopped) {
    box("coin", {1, 0}, {0.5f, 0.5f}, "Pickup", true);
    auto& b = body("bullet", {0, 0}, {0.2f, 0.2f});
    b.velocity = {6, 0, 0};
    frames(30);
    auto& rec = recorder(b.gameObject());
    EXPECT_EQ(rec.count("trigger", "coin"), 1);
    EXPECT_EQ(rec.count("collision"), 0);
    EXPECT_NEAR(b.transform().position().x, 3, 1e-3);
}

// The tree is switched off while the step that hit it is still handling the contact.
TEST_F(RigidbodyTest, CallbackSwitchingTheOtherOffIsSafe) {
    box("tree", {2, 0}, {1, 4}, "Obstacle");
    auto& b = body("bullet", {0, 0}, {0.2f, 0.2f});
    recorder(b.gameObject()).onCollision = [](const engine::Collision& c) {
        c.gameObject->setActive(false);
    };
    b.velocity = {20, 0, 0};
    frames(10);
    EXPECT_EQ(recorder(b.gameObject()).count("collision", "tree"), 1);
    // Mass is 1, so the speed is 20 again, and ten frames lead from about 1.4 to 4.7.
    b.addImpulse({20, 0, 0});  // the contact stopped it; nothing is in the way now
    frames(10);
    EXPECT_GT(b.transform().position().x, 3);
}

}  // namespace
}  // namespace physicstest
