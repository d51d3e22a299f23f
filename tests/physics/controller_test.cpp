// The character controller in a scene: flags and positions, contact callbacks, triggers, layers.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fixture.h"

namespace physicstest {
namespace {

using engine::CharacterController;
using engine::CollisionFlags;
using engine::ControllerColliderHit;
using engine::Vec2;
using engine::Vec3;

// Most tests use this as a distance: -kFrame is how far a character sinks in one 60 Hz frame at
// the speed of -1 that Runner holds on the ground. It keeps the character pressed down, so moves
// along the ground report Below.
constexpr float kFrame = 1.0f / 60;

// The runner's vertical motion: gravity 30, speed held at -1 while grounded.
class Runner : public engine::Behaviour {
  public:
    // Set by the test before the first step, since update uses it without a check.
    CharacterController* controller = nullptr;
    Vec3 moveDirection{6, 0, 0};
    std::vector<CollisionFlags> flags;
    // Moves with the velocity left by the frame before and only then adds gravity, so the first
    // move has no downward part. At 60 Hz each frame adds -0.5: on the ground -1 becomes -1.5 and
    // is put back to -1. That remaining push makes the next move find the ground again, and the
    // speed does not build up while standing.
    void update() override {
        float dt = engine().deltaTime();
        flags.push_back(controller->move(moveDirection * dt));
        moveDirection.y -= 30 * dt;
        if (controller->isGrounded() && moveDirection.y < -1) moveDirection.y = -1;
    }
};

using ControllerTest = PhysicsTest;

// The ground's top is at 0, so the resting centre is 0 + 0.02 + 1 = 1.02. The first move goes from
// 3 to 2 and leaves the feet at 1, still in the air. The second would end at -3 and is stopped at
// 1.02.
TEST_F(ControllerTest, LandsOnTheGroundAndStaysThere) {
    box("ground", {0, -0.5f}, {20, 1});
    auto& c = character({0, 3});
    EXPECT_EQ(c.move({0, -1, 0}), CollisionFlags::None);
    EXPECT_FALSE(c.isGrounded());
    EXPECT_EQ(c.move({0, -5, 0}), CollisionFlags::Below);
    EXPECT_TRUE(c.isGrounded());
    EXPECT_NEAR(c.transform().position().y, restingCentre(0), 1e-5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c.move({0.1f, -kFrame, 0}), CollisionFlags::Below);
    // Five moves of 0.1 along the ground: standing contact takes nothing from the sideways motion.
    EXPECT_NEAR(c.transform().position().x, 0.5f, 1e-5);
    EXPECT_NEAR(c.transform().position().y, restingCentre(0), 1e-5);
}

TEST_F(ControllerTest, BoxFollowsCentreAndIgnoresScale) {
    box("ground", {0, -0.5f}, {20, 1})->transform().setLocalScale({152, 1, 194});
    auto& c = character({0, 3});
    c.transform().setLocalScale({100, 1, 100});
    // With the box centre 1 above the origin, the object rests at 1.02 - 1 = 0.02, which is the
    // skin width alone. The width stays 1 although the object is scaled by 100.
    c.center = {0, 1};  // the object's origin at the character's feet
    c.move({0, -5, 0});
    EXPECT_NEAR(c.transform().position().y, 0.02f, 1e-5);
    EXPECT_NEAR(c.bounds().size().x, 1, 1e-6);
}

// Running over many boxes laid edge to edge, some far along the track where floats are coarse.
struct SeamCase {
    const char* name;
    double frame;
    float startX;
    float width;
};
// googletest calls this to print the parameter in its messages; without it the struct would appear
// as raw bytes.
void PrintTo(const SeamCase& c, std::ostream* os) {
    *os << c.name;
}

class SeamTest : public PhysicsTest, public ::testing::WithParamInterface<SeamCase> {};

TEST_P(SeamTest, RunningAcrossAdjacentBoxesNeverTouchesASide) {
    const SeamCase& p = GetParam();
    // The run starts 1 unit in and covers 18, so it ends 19 units from the first edge. Width 1
    // gives 23 boxes, and width 1.7 gives int(12.9) + 1 = 13, which reach 22.1.
    const int boxes = int(22 / p.width) + 1;  // the whole run and a little more
    for (int i = 0; i < boxes; ++i)
        box("ground" + std::to_string(i), {p.startX + p.width * (float(i) + 0.5f), -0.5f},
            {p.width, 1});
    // Starts 0.5 above the resting height, so the landing itself happens while running.
    auto& c = character({p.startX + 1, restingCentre(0) + 0.5f});
    auto& runner = c.gameObject().add<Runner>();
    runner.controller = &c;
    eng->setFixedStep(p.frame == engine::Time::kHeadlessFrame);
    // The end position below is worked out from n, not from the 18 units, so it still agrees if
    // this division is cut down to one step fewer.
    const int n = int(3.0 / p.frame);  // 18 units of running
    for (int i = 0; i < n; ++i)
        eng->step(p.frame);

    // From the first landing on, every move stands on the ground and touches nothing else.
    auto landed = std::find(runner.flags.begin(), runner.flags.end(), CollisionFlags::Below);
    // At 60 Hz each move drops 0.5/60 more than the one before, so the fall of 0.5 is used up on
    // the twelfth move, index 11. If no move reports Below, find gives end() and the distance is
    // the length of the whole run, which fails here as well.
    ASSERT_LT(landed - runner.flags.begin(), 15);
    for (auto f = landed; f != runner.flags.end(); ++f)
        EXPECT_EQ(*f, CollisionFlags::Below) << "move " << (f - runner.flags.begin());
    // 6 units a second for n frames. A snag on a seam that cost any noticeable distance would show
    // here even if the flags looked right.
    EXPECT_NEAR(c.transform().position().x, p.startX + 1 + 6 * n * p.frame, 1e-2);
}

// Around 700 neighbouring floats are about 0.00006 apart, so edges computed for adjacent boxes
// need not meet exactly. At 0.1 s a frame covers 0.6 units, twice the narrowest box. The last
// argument turns each name into part of the test's name, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Frames, SeamTest,
                         ::testing::Values(SeamCase{"at60Hz", 1.0 / 60, 0, 1},
                                           SeamCase{"at10Hz", 0.1, 0, 1},
                                           SeamCase{"narrowBoxesAt60Hz", 1.0 / 60, 0, 0.3f},
                                           SeamCase{"farAlongAt60Hz", 1.0 / 60, 700.1f, 1.7f},
                                           SeamCase{"farAlongAt10Hz", 0.1, 700.1f, 1.7f}),
                         [](const auto& info) { return info.param.name; });

// The flags that a callback reads from the controller are those of the move before, because the
// current move's flags are not yet stored. The third move hits the ceiling while the callback
// still sees Below; the fourth sees Above.
TEST_F(ControllerTest, CallbackSeesThePreviousMovesFlags) {
    box("ground", {0, -0.5f}, {20, 1});
    box("ceiling", {0, 6.5f}, {20, 1});
    auto& c = character({0, restingCentre(0) + 0.3f});
    auto& rec = recorder(c.gameObject());
    c.move({0, -1, 0});  // lands
    c.move({0, -1, 0});  // stands
    c.move({0, 10, 0});  // up into the ceiling
    c.move({0, 10, 0});  // still pressing it
    // Four moves with one box touched in each. The size is asserted first because the lines below
    // index into the notes.
    ASSERT_EQ(rec.notes.size(), 4u);
    EXPECT_EQ(rec.notes[0].flagsSeen, CollisionFlags::None);
    EXPECT_EQ(rec.notes[1].flagsSeen, CollisionFlags::Below);
    EXPECT_EQ(rec.notes[2].flagsSeen, CollisionFlags::Below);
    EXPECT_EQ(rec.notes[3].flagsSeen, CollisionFlags::Above);
    EXPECT_EQ(rec.notes[2].other, "ceiling");
    // The normal points from the touched box towards the character, so a ceiling gives a downward
    // one.
    EXPECT_EQ(rec.notes[2].normal, (Vec3{0, -1, 0}));
    EXPECT_EQ(c.collisionFlags(), CollisionFlags::Above);
}

// The two ground boxes meet at 0.4 and the wall's face is at 1.1. The character spans 0 to 1 at
// the start and 0.08 to 1.08 when pressed to the wall, so it stands on both boxes throughout.
TEST_F(ControllerTest, OneCallPerColliderPerMove) {
    box("left", {-2.1f, -0.5f}, {5, 1});
    box("right", {2.9f, -0.5f}, {5, 1});
    box("wall", {1.6f, 3}, {1, 6});
    auto& c = character({0.5f, restingCentre(0)});
    auto& rec = recorder(c.gameObject());
    // The first round travels to the wall, while the later ones start already pressed against it.
    // The counts must be the same either way.
    for (int i = 0; i < 3; ++i) {
        rec.clear();
        c.move({0.5f, -kFrame, 0});  // pressing the wall while standing on the seam
        EXPECT_EQ(rec.count("hit"), 3);
        EXPECT_EQ(rec.count("hit", "left"), 1);
        EXPECT_EQ(rec.count("hit", "right"), 1);
        EXPECT_EQ(rec.count("hit", "wall"), 1);
    }
    EXPECT_EQ(c.collisionFlags(), CollisionFlags::Below | CollisionFlags::Sides);
    EXPECT_NEAR(c.transform().position().x, 1.1f - 0.5f - 0.02f, 1e-5);
}

TEST_F(ControllerTest, NothingTouchedNoCall) {
    box("ground", {0, -0.5f}, {20, 1});
    auto& c = character({0, 5});
    c.move({1, 0, 0});
    EXPECT_EQ(recorder(c.gameObject()).notes.size(), 0u);
}

// The boxes meet at x = 0 under the middle of the character, so one downward move touches both.
// Whichever is reported first, the callback switches off that one and its partner.
TEST_F(ControllerTest, CallbackDisablingTheTouchedCollidersIsSafe) {
    box("left", {-2.5f, -0.5f}, {5, 1});
    box("right", {2.5f, -0.5f}, {5, 1});
    auto& c = character({0, restingCentre(0) + 0.1f});
    auto& rec = recorder(c.gameObject());
    // The first contact switches off both colliders: the second is not reported.
    engine::GameObject* left = eng->find("left");
    engine::GameObject* right = eng->find("right");
    rec.onHit = [&](const ControllerColliderHit& hit) {
        hit.collider->setEnabled(false);
        (hit.gameObject == left ? right : left)->get<engine::BoxCollider>()->setEnabled(false);
    };
    // The move under way still stops and reports Below, though both colliders are off by the time
    // it returns.
    EXPECT_EQ(c.move({0, -1, 0}), CollisionFlags::Below);
    EXPECT_EQ(rec.count("hit"), 1);
    EXPECT_EQ(c.move({0, -1, 0}), CollisionFlags::None);  // nothing left to stand on
    EXPECT_EQ(rec.count("hit"), 1);
}

// The callback changes everything the outer move is working with: the ground goes away, the
// character is put elsewhere and a second move runs inside the first.
TEST_F(ControllerTest, CallbackSwitchingObjectsOffOrMovingTheCharacterIsSafe) {
    box("ground", {0, -0.5f}, {20, 1});
    box("coin", {0, 1}, {0.5f, 0.5f}, "Default", true);
    auto& c = character({0, restingCentre(0) + 0.1f});
    auto& rec = recorder(c.gameObject());
    rec.onHit = [&](const ControllerColliderHit& hit) {
        hit.gameObject->setActive(false);
        hit.controller->transform().setPosition({5, 8, 0});
        hit.controller->move({0, -1, 0});  // a move from the callback reports nothing itself
    };
    c.move({0, -1, 0});
    // From 8 the inner move goes down 1 to 7. The outer move must not write its own landing
    // position over that.
    EXPECT_EQ(c.transform().position(), (Vec3{5, 7, 0}));
    EXPECT_EQ(rec.count("hit"), 1);
    EXPECT_EQ(rec.count("trigger"), 0);  // the coin is where the character no longer is
    // The inner move touched nothing, yet the flags left at the end are those of the outer move,
    // which landed.
    EXPECT_EQ(c.collisionFlags(), CollisionFlags::Below);
    EXPECT_EQ(c.move({0, -1, 0}), CollisionFlags::None);
}

// The coin spans 2.75 to 3.25 and the character is 0.5 wide to each side, so they overlap while
// its centre is between 2.25 and 3.75. Several moves in a row fall in that range and must give one
// entry only.
TEST_F(ControllerTest, TriggerEntersOnceAndAgainAfterLeaving) {
    box("ground", {0, -0.5f}, {40, 1});
    box("coin", {3, 1}, {0.5f, 0.5f}, "Pickup", true);
    auto& c = character({0, restingCentre(0)});
    auto& rec = recorder(c.gameObject());
    auto run = [&](float dx, int n) {
        for (int i = 0; i < n; ++i)
            c.move({dx, -kFrame, 0});
    };
    run(0.1f, 30);  // through the coin and past it; never blocked by it
    EXPECT_EQ(rec.count("trigger", "coin"), 1);
    EXPECT_NEAR(c.transform().position().x, 3, 1e-4);
    // Takes the centre from 3 to 4, beyond 3.75, so the overlap ends and the way back counts as a
    // new entry.
    run(0.1f, 10);
    run(-0.1f, 40);  // back through it
    EXPECT_EQ(rec.count("trigger", "coin"), 2);
    EXPECT_EQ(rec.count("hit", "coin"), 0);
}

// The coin lies between 2.9 and 3.1, clear of the character both at the start and at 10. Only a
// check along the whole path can find it.
TEST_F(ControllerTest, FastMoveEntersTheTriggersItPassesThrough) {
    box("coin", {3, 0}, {0.2f, 0.2f}, "Default", true);
    auto& c = character({0, 0});
    c.move({10, 0, 0});
    EXPECT_EQ(recorder(c.gameObject()).count("trigger", "coin"), 1);
}

// The first move enters and switches the coin off, the second finds nothing, and the third enters
// again although the character has hardly moved. Switching off must therefore end the remembered
// overlap.
TEST_F(ControllerTest, CoinSwitchedOffInItsCallbackAndBackOnIsEnteredAgain) {
    engine::GameObject* coin = box("coin", {0, 0}, {0.5f, 0.5f}, "Default", true);
    auto& c = character({0, 0});
    auto& rec = recorder(c.gameObject());
    rec.onTrigger = [](engine::Collider& other) { other.gameObject().setActive(false); };
    c.move({0.01f, 0, 0});
    EXPECT_FALSE(coin->activeSelf());
    c.move({0.01f, 0, 0});
    coin->setActive(true);  // the platform under it is reused
    c.move({0.01f, 0, 0});
    EXPECT_EQ(rec.count("trigger", "coin"), 2);
}

struct LayerCase {
    const char* name;
    const char* characterLayer;
    const char* obstacleLayer;
    bool blocked;
};
void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << c.name;
}

class LayerTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

// The tree's face is at 1.5. A blocked character stops at 1.5 - 0.5 - 0.02 = 0.98, while one that
// passes covers 20 * 0.2 = 4, so comparing with 2 separates the outcomes. The flags come from the
// last move, when a blocked character is still pressing.
TEST_P(LayerTest, MatrixDecidesWhatBlocks) {
    const LayerCase& p = GetParam();
    box("ground", {0, -0.5f}, {40, 1});
    box("tree", {2, 1}, {1, 2}, p.obstacleLayer);
    auto& c = character({0, restingCentre(0)});
    c.gameObject().setLayer(p.characterLayer);
    CollisionFlags f = CollisionFlags::None;
    for (int i = 0; i < 20; ++i)
        f = c.move({0.2f, -kFrame, 0});
    EXPECT_EQ(engine::has(f, CollisionFlags::Sides), p.blocked);
    EXPECT_TRUE(c.isGrounded());  // every layer stands on the ground
    EXPECT_EQ(recorder(c.gameObject()).count("hit", "tree") > 0, p.blocked);
    EXPECT_EQ(c.transform().position().x < 2, p.blocked);
}

// The fixture's project.json ignores one pair only, PlayerSaveLayer with Obstacle. The third case
// shows that the protected layer still hits the others.
INSTANTIATE_TEST_SUITE_P(
    Layers, LayerTest,
    ::testing::Values(LayerCase{"defaultHitsObstacle", "Default", "Obstacle", true},
                      LayerCase{"protectedPassesObstacle", "PlayerSaveLayer", "Obstacle", false},
                      LayerCase{"protectedHitsDefault", "PlayerSaveLayer", "Default", true}),
    [](const auto& info) { return info.param.name; });

// The layer is looked up when the character moves, so the tree turns solid around a character
// already inside it. Such an overlap does not block, and the character can walk on.
TEST_F(ControllerTest, LayerChangeTakesEffectAtTheNextMove) {
    box("ground", {0, -0.5f}, {40, 1});
    box("tree", {2, 1}, {1, 2}, "Obstacle");
    auto& c = character({1.4f, restingCentre(0)});
    c.gameObject().setLayer("PlayerSaveLayer");
    c.move({0.5f, -kFrame, 0});  // now inside the tree
    c.gameObject().setLayer("Default");
    EXPECT_EQ(c.move({0.5f, -kFrame, 0}), CollisionFlags::Below);  // walks out of it
    c.gameObject().setLayer("PlayerSaveLayer");
    c.transform().setPosition({0, restingCentre(0), 0});
    c.gameObject().setLayer("Default");
    // Here the character starts clear of the tree, with its right side at 0.5, and would reach
    // 2.0. The face at 1.5 stops it, because Default is the layer at the time of the move.
    EXPECT_EQ(c.move({1.5f, -kFrame, 0}), CollisionFlags::Below | CollisionFlags::Sides);
}

TEST_F(ControllerTest, SwitchedOffCollidersTakeNoPart) {
    box("ground", {0, -0.5f}, {40, 1})->get<engine::BoxCollider>()->setEnabled(false);
    box("floor", {0, -2.5f}, {40, 1})->setActive(false);
    auto& c = character({0, restingCentre(0)});
    EXPECT_EQ(c.move({0, -5, 0}), CollisionFlags::None);
    EXPECT_NEAR(c.transform().position().y, restingCentre(0) - 5, 1e-5);
}

TEST_F(ControllerTest, DisabledControllerDoesNotMove) {
    auto& c = character({0, 0});
    c.setEnabled(false);
    EXPECT_EQ(c.move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(c.transform().position(), (Vec3{0, 0, 0}));
}

TEST_F(ControllerTest, NonFiniteMoveIsRefusedWithAMessage) {
    auto& c = character({0, 0});
    // Must exist before the move, so that the message falls within its lifetime.
    engine::log::Capture log;
    EXPECT_EQ(c.move({std::nanf(""), 0, 0}), CollisionFlags::None);
    EXPECT_EQ(c.transform().position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(log.count("CharacterController on 'character'"), 1) << log.text();
}

}  // namespace
}  // namespace physicstest
