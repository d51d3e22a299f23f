// Contacts by tag in the four worlds: which obstacles the character beats, which kill it and
// which star power sweeps away, with each world's squash, drop and coin burst; roofs.
//
// The contact table is driven through the contact callback with the collision flags given by a
// real move of the controller; two cases per world come by real running and jumping.

#include <optional>

#include "frontend/SoundHandler.h"
#include "frontend/store.h"
#include "platform/anim/animation.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "support/world_fixture.h"

namespace worldtest {
namespace {

using W = WorldId;
using RC = runner::RunnerCore;
using engine::CollisionFlags;
using engine::Vec3;

// Off zero on purpose: a world that flattens a beaten obstacle to z 0 can then be told from one
// that keeps its z. With 0 here both outcomes would look the same in the Defeat branch.
constexpr float kProbeZ = 0.7f;
// Differs from the character's scale in x and z, so the checks show which of the two a squash
// starts from. In the snow world a defeat must give x 130 + 100 = 230 and z 150 - 100 = 50;
// starting from the probe's own scale would give 252 and 94.
const Vec3 kProbeScale{152, 1, 194};
const Vec3 kCharacterScale{130, 1, 150};  // the Character prefab's

// What a defeat does in each world, and its coin burst.
struct WorldContact {
    engine::Vec2 squash;  // added to the character's scale x and z
    // Taken off the obstacle's local y by a defeat only; both kinds of star kill leave y as it
    // was.
    float lower;
    bool zeroZ;
    // Expected Euler angles of the ScoreCoin object, compared axis by axis; the night world is the
    // one that turns it by 5 about z instead of 4.
    Vec3 burst;
    // False turns both roof outcomes into Nothing for that world, whatever the case table says.
    bool roofs;
    std::vector<std::string> clips;  // the probe's clips; the first plays when touched
};

// A new world needs its own case here with at least one clip: the test calls front() on the list,
// which is undefined for the empty vector that the fallback return yields.
WorldContact contactOf(W w) {
    switch (w) {
        case W::Snow:
            return {{100, -100}, 1,
                    true,        {0, 90, 4},
                    true,        {"Anim_Pingu3", "Anim_Pingu1", "Anim_Pingu2", "Anim_Pingu4"}};
        case W::Rain:
            return {{300, -50}, 0.5f, false, {0, 90, 4}, false, {"Anim_Snake"}};
        case W::Night:
            return {{200, -50}, 0.5f, false, {0, 90, 5}, true, {"Anim_cat"}};
        case W::Beach:
            return {{150, -40}, 0.3f, false, {0, 90, 4}, true, {"Anim_Turtle", "Anim_crab"}};
        case W::Base:
            return {{100, -100}, 0.5f, false, {0, 90, 4}, true, {"Anim_Treeanim"}};
    }
    return {};
}

// Defeat leaves the obstacle visible but squashed and without collider, Death leaves it untouched
// and pauses the run, and the star kills switch the whole object off. The last three concern the
// character's motion: PushDown changes its vertical speed, SecondJumpOnly its state, Nothing
// neither.
enum class Result { Defeat, Death, StarKill, SquashingStarKill, PushDown, SecondJumpOnly, Nothing };

// The outcome in the snow, rain, night and beach worlds, which share one contact table, and in
// the base world, whose table is its own (when it differs).
struct ContactCase {
    const char* name;
    const char* tag;
    // What the controller's last move reported. None means in the air, and flags combine with |,
    // as in kBelow | kSides for standing against a wall.
    CollisionFlags flags;
    bool star;
    Result result;
    // Left empty when the base world agrees with the others, so an entry here marks a real
    // difference between the two tables.
    std::optional<Result> base = std::nullopt;
};

const CollisionFlags kNone = CollisionFlags::None, kAbove = CollisionFlags::Above,
                     kBelow = CollisionFlags::Below, kSides = CollisionFlags::Sides;

class Contact : public WorldTest,
                public ::testing::WithParamInterface<std::tuple<W, ContactCase>> {};

TEST_P(Contact, OutcomeByTagFlagsAndStarPower) {
    const auto& [w, c] = GetParam();
    const WorldContact wc = contactOf(w);
    // For "Obst1AgainstAWall" this gives Defeat in the base world and Death in the other four.
    Result want = w == W::Base && c.base ? *c.base : c.result;
    // Comes after the base world's choice so that it has the last word: in the rain world
    // "RoofFromBelow" goes from PushDown to Nothing, while obstacle outcomes pass through
    // unchanged.
    if (!wc.roofs && (want == Result::PushDown || want == Result::SecondJumpOnly))
        want = Result::Nothing;

    wscene = worldScene(w);
    // The probe goes into the scene description before the launch, which builds the world from it.
    wscene["objects"].push_back(
        obstacle("probe", c.tag, {500, 50, kProbeZ}, kProbeScale, wc.clips));
    launchWorld(w);
    play();
    auto& probe = obj("probe");
    // A clip has to be running before the contact, or the later check that a defeat stops it would
    // pass without proving anything.
    probe.get<engine::Animation>()->play(wc.clips.front());
    if (c.star) rc().starPowerOn();
    // A marker value, not a real jump: 3 must come back unchanged from a contact that does nothing
    // and as -2 from a push down. RUNNING on the next line serves the same purpose for the state.
    rc().moveDirection.y = 3;
    rc().playerState = RC::RUNNING;
    // These values live outside the scene and could carry over from an earlier test, so they are
    // cleared just before the contact they are meant to measure.
    store::coin = 0;
    SoundHandler::isObstacleDeath = SoundHandler::isPlayerDeath = false;
    const float y0 = probe.transform().localPosition().y;

    // The flags must be set before the touch, because the contact callback decides by them. No
    // frame is run between the touch and the checks, so what they see comes from the contact
    // alone.
    giveFlags(c.flags);
    touch(probe);

    const Vec3 scale = probe.transform().localScale(), at = probe.transform().localPosition();
    // A failed ASSERT leaves only this lambda, not the test. That is enough to keep find() from
    // being dereferenced when there is no coin burst, and the remaining checks of the case still
    // run.
    auto burstTurnedRight = [&] {
        ASSERT_EQ(countNamed("ScoreCoin"), 1) << "one coin burst";
        Vec3 euler = e().find("ScoreCoin")->transform().rotation().eulerAngles();
        EXPECT_NEAR(euler.x, wc.burst.x, 0.01);
        EXPECT_NEAR(euler.y, wc.burst.y, 0.01);
        EXPECT_NEAR(euler.z, wc.burst.z, 0.01) << "the coin burst's turn about z";
    };
    switch (want) {
        case Result::Defeat:
            EXPECT_EQ(rc().gamestate, RC::PLAY) << "expected a defeat";
            EXPECT_TRUE(probe.activeSelf());
            EXPECT_FALSE(probe.get<engine::BoxCollider>()->enabled())
                << "a defeat switches the collider off";
            EXPECT_FLOAT_EQ(scale.x, kCharacterScale.x + wc.squash.x)
                << "squashed to the character's x + ";
            EXPECT_FLOAT_EQ(scale.y, kCharacterScale.y);
            // The squash is a two-part vector laid on the ground plane, so its y belongs to the
            // scale's z. For the rain world that is 150 - 50 = 100, with x at 130 + 300 = 430.
            EXPECT_FLOAT_EQ(scale.z, kCharacterScale.z + wc.squash.y)
                << "squashed to the character's z + ";
            EXPECT_FLOAT_EQ(at.y, y0 - wc.lower) << "lowered";
            EXPECT_FLOAT_EQ(at.z, wc.zeroZ ? 0 : kProbeZ)
                << (wc.zeroZ ? "flattened to z 0" : "keeps its z");
            EXPECT_FALSE(probe.get<engine::Animation>()->isPlaying())
                << "a beaten obstacle stops its clip";
            EXPECT_EQ(store::coin, 50);
            EXPECT_TRUE(SoundHandler::isObstacleDeath);
            burstTurnedRight();
            break;
        case Result::Death:
            EXPECT_EQ(rc().gamestate, RC::PAUSE) << "expected death";
            EXPECT_TRUE(SoundHandler::isPlayerDeath);
            EXPECT_TRUE(probe.activeSelf());
            // The collider staying on is what separates this from a defeat, and RunInto relies on
            // the same difference to know when to stop.
            EXPECT_TRUE(probe.get<engine::BoxCollider>()->enabled());
            EXPECT_EQ(store::coin, 0);
            EXPECT_EQ(countNamed("ScoreCoin"), 0);
            break;
        case Result::StarKill:
            EXPECT_EQ(rc().gamestate, RC::PLAY) << "expected a star kill";
            EXPECT_FALSE(probe.activeSelf()) << "a star kill switches the obstacle off";
            EXPECT_FLOAT_EQ(scale.x, kProbeScale.x) << "a star kill does not squash";
            EXPECT_FLOAT_EQ(scale.z, kProbeScale.z) << "a star kill does not squash";
            EXPECT_FLOAT_EQ(at.y, y0);
            EXPECT_EQ(store::coin, 50);
            EXPECT_TRUE(SoundHandler::isObstacleDeath);
            burstTurnedRight();
            break;
        // Expected only for "obst2" in the base world. It has the scale of a defeat (230 and 50
        // there) but the height and the switched-off object of a star kill, so neither of the
        // other branches could check it.
        case Result::SquashingStarKill:
            EXPECT_EQ(rc().gamestate, RC::PLAY) << "expected a star kill";
            EXPECT_FALSE(probe.activeSelf()) << "a star kill switches the obstacle off";
            EXPECT_FLOAT_EQ(scale.x, kCharacterScale.x + wc.squash.x) << "and squashes it";
            EXPECT_FLOAT_EQ(scale.z, kCharacterScale.z + wc.squash.y) << "and squashes it";
            EXPECT_FLOAT_EQ(at.y, y0);
            EXPECT_EQ(store::coin, 50);
            EXPECT_TRUE(SoundHandler::isObstacleDeath);
            burstTurnedRight();
            break;
        case Result::PushDown:
            // The roof takes 5 off the upward speed, so a character rising at 3 leaves the contact
            // falling at 2.
            EXPECT_FLOAT_EQ(rc().moveDirection.y, 3 - 5);
            EXPECT_EQ(rc().playerState, RC::RUNNING);
            break;
        // The speed stays, but the state moves from RUNNING to the one that follows a first jump,
        // which leaves the character just its second jump.
        case Result::SecondJumpOnly:
            EXPECT_FLOAT_EQ(rc().moveDirection.y, 3);
            EXPECT_EQ(rc().playerState, RC::LOWER_JUMP);
            break;
        case Result::Nothing:
            EXPECT_EQ(rc().gamestate, RC::PLAY);
            EXPECT_FLOAT_EQ(rc().moveDirection.y, 3);
            EXPECT_EQ(rc().playerState, RC::RUNNING);
            EXPECT_TRUE(probe.activeSelf());
            EXPECT_EQ(store::coin, 0);
            break;
    }
}

// clang-format off
const std::vector<ContactCase> kCases = {
    {"Obst1FromTheAir", "obst1", kNone, false, Result::Defeat},
    {"Obst1AfterACeiling", "obst1", kAbove, false, Result::Defeat},
    {"Obst1AfterACeilingWithStar", "obst1", kAbove, true, Result::Defeat},
    {"Obst1Standing", "obst1", kBelow, false, Result::Death},
    {"Obst1AgainstAWall", "obst1", kSides, false, Result::Death, Result::Defeat},
    {"Obst1StandingAgainstAWall", "obst1", kBelow | kSides, false, Result::Death},
    {"Obst1UnderACeilingAgainstAWall", "obst1", kAbove | kSides, false, Result::Death, Result::Defeat},
    {"Obst1AgainstAWallWithStar", "obst1", kSides, true, Result::StarKill, Result::Defeat},
    {"Obst1StandingWithStar", "obst1", kBelow, true, Result::StarKill},
    {"Obst2FromTheAir", "obst2", kNone, false, Result::Death},
    {"Obst2FromTheAirWithStar", "obst2", kNone, true, Result::StarKill, Result::SquashingStarKill},
    {"Obst3FromTheAir", "obst3", kNone, false, Result::Death, Result::Defeat},
    {"Obst3AfterACeiling", "obst3", kAbove, false, Result::Death, Result::Defeat},
    {"Obst3StandingWithStar", "obst3", kBelow, true, Result::StarKill},
    {"RoofFromBelow", "roof", kAbove, false, Result::PushDown},
    {"RoofFromTheAir", "roof", kNone, false, Result::PushDown, Result::Nothing},
    {"RoofStandingOnIt", "roof", kBelow, false, Result::SecondJumpOnly},
    {"RoofFromTheSide", "roof", kSides, false, Result::Nothing},
    {"LowerRoofFromBelow", "lower_roof", kAbove, false, Result::PushDown},
    {"LowerRoofFromTheAir", "lower_roof", kNone, false, Result::PushDown},
    {"LowerRoofStandingOnIt", "lower_roof", kBelow, false, Result::Nothing},
    {"Obst4", "obst4", kNone, false, Result::Nothing},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Tags, Contact,
                         ::testing::Combine(::testing::ValuesIn(allWorlds()),
                                            ::testing::ValuesIn(kCases)),
                         [](const auto& i) {
                             // Each pair of world and case needs a name of its own, since the test
                             // framework refuses duplicates; the label and the case name together
                             // give one.
                             return std::string(worldInfo(std::get<0>(i.param)).label) + "_" +
                                    std::get<1>(i.param).name;
                         });

// The table test starts only the first clip of each list, here the turtle's. This one plays the
// second, so it fails if a defeat stops nothing but the first.
TEST_F(WorldTest, BeachDefeatStopsTheCrabsClipBeforeTheTurtles) {
    wscene = worldScene(W::Beach);
    wscene["objects"].push_back(
        obstacle("probe", "obst1", {500, 50, 0}, kProbeScale, {"Anim_Turtle", "Anim_crab"}));
    launchWorld(W::Beach);
    play();
    auto* a = obj("probe").get<engine::Animation>();
    a->play("Anim_crab");
    giveFlags(kNone);
    touch(obj("probe"));
    EXPECT_FALSE(a->isPlaying("Anim_crab")) << "a beaten crab stops";
}

// The same outcomes when the character really runs and jumps: a jump onto an "obst1" beats
// it, running into it on the floor kills.
struct RunCase {
    const char* name;
    bool fromAbove;
};

class RunInto : public WorldTest, public ::testing::WithParamInterface<std::tuple<W, RunCase>> {};

TEST_P(RunInto, Obst1IsBeatenFromAboveAndKillsOnTheFloor) {
    const auto& [w, c] = GetParam();
    // The block stands at 20 for the jump, clear of the run-up, and at 3 for the floor case, near
    // enough to be run into soon.
    const float x = c.fromAbove ? 20 : 3;
    wscene = worldScene(w);
    json o = runnertest::block("probe", x, -9, 1, 2, "obst1", "Obstacle");
    o["scale"] = {152, 1, 194};
    wscene["objects"].push_back(o);
    launchWorld(w);
    runOnFloor();
    // Lifts the character, already running, to 19.6 at height -6.9, just short of the block's x
    // and above its -9, so that it comes down on top. Placing it before runOnFloor would lose the
    // height again.
    if (c.fromAbove) place("character", x - 0.4f, -6.9f);
    store::coin = 0;
    auto& probe = obj("probe");
    // Waits for either ending, since a death leaves PLAY and a defeat switches the collider off.
    // The branches below then check that it was the right one; waiting for the expected ending
    // alone would report a wrong outcome as a timeout.
    ASSERT_TRUE(runUntil(
        [&] { return rc().gamestate != RC::PLAY || !probe.get<engine::BoxCollider>()->enabled(); },
        120))
        << "the character never reached the obstacle";
    if (c.fromAbove) {
        EXPECT_EQ(rc().gamestate, RC::PLAY) << "landing on it beats it";
        EXPECT_EQ(store::coin, 50);
    } else {
        EXPECT_EQ(rc().gamestate, RC::PAUSE) << "running into it kills";
        EXPECT_EQ(store::coin, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, RunInto,
                         ::testing::Combine(::testing::ValuesIn(allWorlds()),
                                            ::testing::Values(RunCase{"FromAbove", true},
                                                              RunCase{"OnTheFloor", false})),
                         [](const auto& i) {
                             return std::string(worldInfo(std::get<0>(i.param)).label) + "_" +
                                    std::get<1>(i.param).name;
                         });

}  // namespace
}  // namespace worldtest
