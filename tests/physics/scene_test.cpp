// Physics components read from scene files, and the errors bad settings give.

#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/core/config.h"

namespace physicstest {
namespace {

using engine::Vec2;

using SceneTest = PhysicsTest;

// Gives most settings a value of its own, so that a key which was skipped or stored in the wrong
// field shows up.
TEST_F(SceneTest, ReadsColliderControllerAndBodySettings) {
    writeFile("scenes/Run.json", R"({"objects": [
        {"name": "ground", "position": [0, -0.5, 0], "scale": [152, 1, 194],
         "components": [{"type": "BoxCollider", "size": [20, 1]}]},
        {"name": "coin", "layer": "Pickup", "position": [3, 1, 0],
         "components": [{"type": "BoxCollider", "size": [0.5, 0.5], "center": [0, 0.25], "trigger": true}]},
        {"name": "character", "position": [0, 3, 0],
         "components": [{"type": "CharacterController", "size": [0.8, 1.6], "center": [0, 0.8],
                         "skinWidth": 0.01, "stepOffset": 0.2}]},
        {"name": "bullet", "position": [10, 10, 0], "components": [{"type": "BoxCollider"},
                                          {"type": "Rigidbody", "mass": 2, "useGravity": false}]}
    ]})");
    eng->loadSceneNow("Run");
    auto* coin = eng->find("coin")->get<engine::BoxCollider>();
    EXPECT_TRUE(coin->isTrigger);
    // The collider's centre is added to the object's position: (3, 1) + (0, 0.25) = (3, 1.25),
    // with 0.25 to each side.
    EXPECT_EQ(coin->bounds(), (engine::Box2{{2.75f, 1}, {3.25f, 1.5f}}));
    auto* c = eng->find("character")->get<engine::CharacterController>();
    EXPECT_EQ(c->size, (Vec2{0.8f, 1.6f}));
    EXPECT_FLOAT_EQ(c->skinWidth, 0.01f);
    EXPECT_FLOAT_EQ(c->stepOffset, 0.2f);
    c->move({0, -5, 0});
    EXPECT_TRUE(c->isGrounded());
    // The centre offset 0.8 is half the height 1.6, which puts the origin at the feet. On ground
    // whose top is at 0 only the skin width of 0.01 remains.
    EXPECT_NEAR(c->transform().position().y, 0.01f, 1e-5);
    auto* b = eng->find("bullet")->get<engine::Rigidbody>();
    EXPECT_FLOAT_EQ(b->mass(), 2);
    EXPECT_FALSE(b->useGravity);
    // The boxes of ground, coin and bullet. The CharacterController is not counted as a collider.
    EXPECT_EQ(world->colliderCount(), 3u);
}

struct BadSetting {
    const char* name;
    // One complete JSON object, pasted into the components array of the scene.
    const char* component;
    const char* message;  // expected in the error
};
void PrintTo(const BadSetting& c, std::ostream* os) {
    *os << c.name;
}

class BadSettingTest : public PhysicsTest, public ::testing::WithParamInterface<BadSetting> {};

// An author of scene files has to find the mistake from the message alone, so it must hold the
// scene's name, the object's name and the text given by the case.
TEST_P(BadSettingTest, NamesFileObjectComponentAndField) {
    writeFile("scenes/Bad.json", std::string(R"({"objects": [{"name": "thing", "components": [)") +
                                     GetParam().component + "]}]}");
    // Only SceneError is caught. Loading without an error ends in FAIL, and an exception of
    // another type fails the test too.
    try {
        eng->loadSceneNow("Bad");
        FAIL() << "loaded a scene with " << GetParam().component;
    } catch (const engine::SceneError& e) {
        std::string what = e.what();
        EXPECT_NE(what.find("Bad"), std::string::npos) << what;
        EXPECT_NE(what.find("thing"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
    }
    // A failed load must leave no collider behind in the world, including one whose own settings
    // were bad.
    EXPECT_EQ(world->colliderCount(), 0u);
}

// The trigger case shows that the number 1 is not taken for true. In the unknown key case,
// isTrigger is the name of the C++ member while scene files say "trigger"; the wrong key is
// reported and not passed over. The skin of 0.6 and the step of 3 are set on a controller without
// a size of its own, so they are judged against the default one.
INSTANTIATE_TEST_SUITE_P(
    Settings, BadSettingTest,
    ::testing::Values(
        BadSetting{"zeroSize", R"({"type": "BoxCollider", "size": [0, 1]})", "field 'size'"},
        BadSetting{"sizeNotPair", R"({"type": "BoxCollider", "size": [1, 1, 1]})", "field 'size'"},
        BadSetting{"triggerNotBool", R"({"type": "BoxCollider", "trigger": 1})", "field 'trigger'"},
        BadSetting{"unknownKey", R"({"type": "BoxCollider", "isTrigger": true})", "'isTrigger'"},
        BadSetting{"skinTooWide", R"({"type": "CharacterController", "skinWidth": 0.6})",
                   "field 'skinWidth'"},
        BadSetting{"stepTooHigh", R"({"type": "CharacterController", "stepOffset": 3})",
                   "field 'stepOffset'"},
        BadSetting{"negativeMass", R"({"type": "Rigidbody", "mass": -1})", "field 'mass'"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace physicstest
