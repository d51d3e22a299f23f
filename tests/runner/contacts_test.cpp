// Contacts by tag: obstacles that kill or are beaten, roofs, the goal, the power-ups, coins,
// the coin burst and the coins' spin.

#include <cmath>

#include "frontend/SoundHandler.h"
#include "frontend/store.h"
#include "platform/anim/animation.h"
#include "platform/core/statics.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "support/runner_fixture.h"

namespace runnertest {
namespace {

using MC = moveCharacter;
using engine::CollisionFlags;

// How the character comes to the obstacle, told apart by the collision flags of the move before
// the contact: Below, None and Above, in this order.
enum class Approach { Ground, FromAbove, UnderCeiling };
// A defeat leaves the obstacle in the scene, squashed and with its collider off. A star kill
// switches the whole object off, and the squashed kind changes its scale as well.
enum class Result { Death, Defeat, StarKill, StarKillSquashed, Nothing };

struct ContactCase {
    const char* name;
    const char* tag;
    bool star;
    Approach approach;
    Result result;
};

class Contact : public RunnerTest, public ::testing::WithParamInterface<ContactCase> {
  protected:
    // The obstacle stands on the ground at x (1 wide, 2 high). Trees sway.
    void addObstacle(float x) {
        json o = block("probe", x, -9, 1, 2, GetParam().tag, "Obstacle");
        // Differs from the scale that a squash writes, so the test can tell whether the obstacle
        // was squashed or left as it was.
        o["scale"] = {152, 1, 194};
        // Gives a defeat something to stop: the test checks that this clip no longer plays on a
        // beaten tree.
        o["components"].push_back({{"type", "Animation"},
                                   {"clips", {"Anim_Treeanim"}},
                                   {"playAutomatically", "Anim_Treeanim"}});
        o["children"] = json::array({{{"name", "visual"}}});
        scene["objects"].push_back(o);
    }
};

TEST_P(Contact, OutcomeByTagStarPowerAndHowTheCharacterCame) {
    const ContactCase& c = GetParam();
    switch (c.approach) {
        case Approach::Ground:
            addObstacle(3);
            break;
        case Approach::FromAbove:
            // Far down the track, because the character is put right above it instead of running
            // there.
            addObstacle(20);
            break;
        case Approach::UnderCeiling:
            // A low ceiling over the start; the obstacle stands under it.
            scene["objects"].push_back(block("ceiling", 1.5f, -7.45f, 5, 1));
            addObstacle(2.5f);
            break;
    }
    launch();
    startRunning();
    if (c.star) mc().starPowerOn();
    // Slightly to the left of the obstacle at 20 and above it, so that the character drops onto it
    // in the middle of the fall, with nothing touched the move before.
    if (c.approach == Approach::FromAbove) place("character", 19.6f, -6.9f);
    // The jump presses the character against the ceiling, which gives the move before the contact
    // its Above flag.
    if (c.approach == Approach::UnderCeiling) drive("key jump");
    // These are statics and outlive a single test, so they are cleared before the contact to show
    // what this one sets. The same goes for the coins.
    SoundHandler::isObstacleDeath = SoundHandler::isPlayerDeath = false;
    store::coin = 0;
    auto& probe = obj("probe");
    // Read before the contact, since a defeat lowers the obstacle by half a unit.
    const float probeY = probe.transform().localPosition().y;

    // The flags of the move before the one that touched the obstacle decide.
    CollisionFlags before = CollisionFlags::None, last = mc().character->collisionFlags();
    bool touched = runUntil(
        [&] {
            // Each call shifts the flags by one move, so when the wait ends `last` belongs to the
            // move that touched and `before` to the one ahead of it.
            before = last;
            last = mc().character->collisionFlags();
            // One condition for each way a contact can end: a death leaves PLAY, a star kill
            // switches the obstacle off, a defeat switches off its collider. The side flag ends
            // the wait for an obstacle that does nothing.
            return MC::gamestate != MC::PLAY || !probe.activeSelf() ||
                   !probe.get<engine::BoxCollider>()->enabled() ||
                   engine::has(last, CollisionFlags::Sides);
        },
        120);
    ASSERT_TRUE(touched) << "the character never reached the obstacle";
    // Checks the setup and not the game: with other flags the case would test a different approach
    // from the one it names.
    const CollisionFlags wantBefore = c.approach == Approach::Ground      ? CollisionFlags::Below
                                      : c.approach == Approach::FromAbove ? CollisionFlags::None
                                                                          : CollisionFlags::Above;
    ASSERT_EQ(int(before), int(wantBefore))
        << "the fixture did not bring the character as the case means";
    if (c.approach == Approach::UnderCeiling) {
        ASSERT_LT(character().transform().position().x, 2)
            << "the contact must come while still under the ceiling";
    }

    // The squash starts from the character's scale and not from the obstacle's 152 and 194, so the
    // result is (230, 1, 50).
    const engine::Vec3 squashed{130 + 100, 1, 150 - 100};  // the character's scale + (100, 0, -100)
    engine::Vec3 scale = probe.transform().localScale();
    switch (c.result) {
        case Result::Death:
            EXPECT_EQ(MC::gamestate, MC::PAUSE) << "expected death";
            EXPECT_NEAR(sheetOffset().x, 0.75, 1e-4) << "death frame";
            EXPECT_NEAR(sheetOffset().y, 0.6666, 1e-4) << "death frame";
            EXPECT_TRUE(SoundHandler::isPlayerDeath);
            EXPECT_TRUE(probe.activeSelf());
            EXPECT_EQ(store::coin, 0);
            break;
        case Result::Defeat:
            EXPECT_EQ(MC::gamestate, MC::PLAY) << "expected a defeat, not a death";
            EXPECT_TRUE(probe.activeSelf());
            EXPECT_FALSE(probe.get<engine::BoxCollider>()->enabled())
                << "a defeat switches the collider off";
            EXPECT_EQ(scale.x, squashed.x);
            EXPECT_EQ(scale.y, squashed.y);
            EXPECT_EQ(scale.z, squashed.z);
            EXPECT_FLOAT_EQ(probe.transform().localPosition().y, probeY - 0.5f);
            EXPECT_EQ(store::coin, 50);
            EXPECT_TRUE(SoundHandler::isObstacleDeath);
            EXPECT_EQ(countNamed("ScoreCoin"), 1) << "one coin burst";
            // Only the tag obst1 is held to this, although each probe in these cases carries the
            // same clip.
            if (std::string(c.tag) == "obst1") {
                EXPECT_FALSE(probe.get<engine::Animation>()->isPlaying("Anim_Treeanim"))
                    << "a beaten tree stops";
            }
            break;
        case Result::StarKill:
        case Result::StarKillSquashed:
            EXPECT_EQ(MC::gamestate, MC::PLAY) << "expected a star kill";
            EXPECT_FALSE(probe.activeSelf()) << "a star kill switches the obstacle off";
            EXPECT_EQ(store::coin, 50);
            EXPECT_TRUE(SoundHandler::isObstacleDeath);
            EXPECT_EQ(countNamed("ScoreCoin"), 1);
            // The scale can still be read from an object that is switched off, which is how the
            // two kinds of star kill are told apart.
            if (c.result == Result::StarKillSquashed) {
                EXPECT_EQ(scale.x, squashed.x);
                EXPECT_EQ(scale.z, squashed.z);
            } else {
                EXPECT_EQ(scale.x, 152);
                EXPECT_EQ(scale.z, 194);
            }
            break;
        case Result::Nothing:
            EXPECT_EQ(MC::gamestate, MC::PLAY);
            EXPECT_TRUE(probe.activeSelf());
            // The character has run into its side by now, so an obstacle that is still solid, with
            // no coins paid, shows that the contact itself was ignored.
            EXPECT_TRUE(probe.get<engine::BoxCollider>()->enabled());
            EXPECT_EQ(store::coin, 0);
            EXPECT_EQ(countNamed("ScoreCoin"), 0);
            break;
    }
}

// The approach counts before the star: obst1 and obst3 hit from above are defeated with or without
// it. obst2 cannot be beaten from above and kills there too, and obst3 is also beaten by a
// character pressed against a ceiling.
INSTANTIATE_TEST_SUITE_P(
    Tags, Contact,
    ::testing::Values(
        ContactCase{"Obst1Standing", "obst1", false, Approach::Ground, Result::Death},
        ContactCase{"Obst1StandingStar", "obst1", true, Approach::Ground, Result::StarKill},
        ContactCase{"Obst1FromAbove", "obst1", false, Approach::FromAbove, Result::Defeat},
        ContactCase{"Obst1FromAboveStar", "obst1", true, Approach::FromAbove, Result::Defeat},
        ContactCase{"Obst2Standing", "obst2", false, Approach::Ground, Result::Death},
        ContactCase{"Obst2FromAbove", "obst2", false, Approach::FromAbove, Result::Death},
        ContactCase{"Obst2Star", "obst2", true, Approach::Ground, Result::StarKillSquashed},
        ContactCase{"Obst3FromAbove", "obst3", false, Approach::FromAbove, Result::Defeat},
        ContactCase{"Obst3FromAboveStar", "obst3", true, Approach::FromAbove, Result::Defeat},
        ContactCase{"Obst3UnderCeiling", "obst3", false, Approach::UnderCeiling, Result::Defeat},
        ContactCase{"Obst3Standing", "obst3", false, Approach::Ground, Result::Death},
        ContactCase{"Obst3StandingStar", "obst3", true, Approach::Ground, Result::StarKill},
        ContactCase{"Obst4IsNothingToTheCharacter", "obst4", false, Approach::Ground,
                    Result::Nothing}),
    [](const auto& info) { return std::string(info.param.name); });

class Contacts : public RunnerTest {};

TEST_F(Contacts, CoinBurstStartsAtTheCharacterTurnedAsTheGameMakesIt) {
    scene["objects"].push_back(block("probe", 20, -9, 1, 2, "obst1", "Obstacle"));
    launch();
    startRunning();
    place("character", 19.6f, -6.9f);
    // Stops at the first frame that has the burst, so it is still close to the character when the
    // positions are compared below.
    ASSERT_TRUE(runUntil([&] { return countNamed("ScoreCoin") == 1; }, 120));
    auto* burst = e().find("ScoreCoin");
    engine::Vec3 euler = burst->transform().rotation().eulerAngles();
    EXPECT_NEAR(euler.x, 0, 0.01);
    EXPECT_NEAR(euler.y, 90, 0.01);
    EXPECT_NEAR(euler.z, 4, 0.01);
    EXPECT_NEAR(burst->transform().position().x, character().transform().position().x, 0.5);
}

struct RoofCase {
    const char* name;
    const char* tag;
    int pushDelay;  // frames after the first touch until the first push of 5; -1 never
};

class Roof : public RunnerTest, public ::testing::WithParamInterface<RoofCase> {};

// Watches the vertical speed frame by frame during a jump and notes two moments: the first touch
// from below and the first sudden drop in speed. The distance between them is what separates the
// tags.
TEST_P(Roof, FromBelowPushesTheVerticalSpeedDownByFive) {
    scene["objects"].push_back(block("over", 5, -6.5f, 30, 1, GetParam().tag));
    launch();
    startRunning();
    drive("key jump");
    // Just a starting value: the first frame replaces it and its drop is not looked at.
    float vy = 12;
    int touch = -1, push = -1;
    for (int i = 0; i < 40 && push < 0; ++i) {
        frames(1);
        // The speed lost in this frame. Gravity alone takes 0.5, and a push brings it to 5.5.
        float drop = vy - mc().moveDirection.y;
        vy = mc().moveDirection.y;
        if (i == 0) continue;  // the jump frame itself
        if (touch < 0 && engine::has(mc().character->collisionFlags(), CollisionFlags::Above))
            touch = i;
        // Any limit between 0.5 and 5.5 would do to tell a push from plain gravity.
        if (drop > 1) {
            EXPECT_NEAR(drop, 5 + 0.5, 1e-3) << "a push of 5 on top of one frame's gravity";
            push = i;
        }
    }
    ASSERT_GE(touch, 0) << "the jump never reached the block";
    if (GetParam().pushDelay < 0) {
        // So touching a plain block from below leaves the vertical speed to gravity.
        EXPECT_EQ(push, -1) << GetParam().tag << " must not push";
    } else {
        EXPECT_EQ(push - touch, GetParam().pushDelay);
    }
}

// A "roof" pushes only once the move before already touched it from below (flags exactly
// above); a "lower_roof" also after a move that touched nothing.
INSTANTIATE_TEST_SUITE_P(Tags, Roof,
                         ::testing::Values(RoofCase{"Roof", "roof", 1},
                                           RoofCase{"LowerRoof", "lower_roof", 0},
                                           RoofCase{"PlainCeiling", "", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Contacts, StandingOnARoofAllowsOnlyTheSecondJump) {
    scene["objects"].push_back(block("roofTop", 10, -10, 30, 1, "roof"));
    launch();
    // Just above the roof's top, so that the character settles on it without a jump.
    place("character", 0, -8.53f);
    mc().tapToRun();
    ASSERT_TRUE(runUntil([&] { return mc().character->isGrounded(); }, 60));
    frames(3);
    EXPECT_EQ(MC::playerState, MC::LOWER_JUMP)
        << "standing on a roof puts the player in the first jump's state";
    drive("key jump");
    frames(1);
    EXPECT_EQ(MC::playerState, MC::HIGHER_JUMP);
    // The second jump starts at 8, and one frame of gravity has already taken 0.5 of it.
    EXPECT_FLOAT_EQ(mc().moveDirection.y, 8 - 0.5f)
        << "only the smaller second jump is possible from a roof";
}

TEST_F(Contacts, TheGoalPausesAtTimeScaleOneAndShowsTheNextLevelPage) {
    launch(12);
    clearTrack();
    // The goal is brought close, 4 units along the cleared track, so that it is reached within the
    // 120 frames.
    obj("parent_home").transform().setLocalPosition({4, kStandY, 0});
    startRunning();
    // The gun and its button are switched on first. Otherwise finding the button hidden at the
    // goal would prove nothing.
    mc().gunPower = true;
    obj("btn_fire").setActive(true);
    SoundHandler::isLevelCompleted = false;
    ASSERT_TRUE(runUntil([&] { return MC::gamestate != MC::PLAY; }, 120));
    EXPECT_EQ(MC::gamestate, MC::PAUSE);
    // The run is held by its state alone here, and time goes on.
    EXPECT_EQ(e().timeScale(), 1);
    EXPECT_TRUE(showing("nextLevelPage"));
    EXPECT_FALSE(showing("btn_Pause"));
    EXPECT_FALSE(showing("btn_fire"));
    EXPECT_TRUE(SoundHandler::isLevelCompleted);
    // Leaves time for a late write before checking that nothing was stored.
    frames(2);
    EXPECT_FALSE(stored("LevelArray")) << "touching the goal unlocks nothing yet";
}

struct PowerCase {
    const char* name;
    const char* object;
};

class PowerUp : public RunnerTest, public ::testing::WithParamInterface<PowerCase> {};

// The three kinds share one way of being taken: the object is put in the character's path and
// switches off when touched. What differs is checked by name afterwards.
TEST_P(PowerUp, IsTakenOnTouch) {
    launch();
    startRunning();
    std::string what = GetParam().object;
    // Set at the character's present height, so that running straight on is enough to touch it.
    place(what, 3, character().transform().position().y);
    store::coin = store::heart = 0;
    SoundHandler::istookPower = SoundHandler::isHeartPower = SoundHandler::isStarPower = false;
    ASSERT_TRUE(runUntil([&] { return !obj(what).activeSelf(); }, 60))
        << what << " must be switched off";
    if (what == "star_power") {
        EXPECT_TRUE(mc().starPower);
        EXPECT_TRUE(SoundHandler::istookPower);
        EXPECT_TRUE(SoundHandler::isStarPower);
        // The limit is a point in time and not a duration: eight seconds after the clock's value
        // in the frame of the touch.
        EXPECT_FLOAT_EQ(mc().starPowerTimeLimit, mc().currentTime + 8);
    } else if (what == "gun_power") {
        EXPECT_TRUE(mc().gunPower);
        EXPECT_TRUE(SoundHandler::istookPower);
        EXPECT_TRUE(showing("btn_fire"));
        EXPECT_EQ(store::coin, 50);
        EXPECT_EQ(mc().count_bullet, 5);
    } else {
        EXPECT_TRUE(SoundHandler::isHeartPower);
        EXPECT_EQ(store::heart, 1);
        EXPECT_EQ(text("lbl_heart"), "0") << "the HUD shows the heart from the next frame";
        frames(1);
        EXPECT_EQ(text("lbl_heart"), "1");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PowerUp,
                         ::testing::Values(PowerCase{"Star", "star_power"},
                                           PowerCase{"Gun", "gun_power"},
                                           PowerCase{"Heart", "heart_power"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first gun gives five bullets and 50 coins. Two shots leave three, and the second gun must
// add its 50 coins without changing that number.
TEST_F(Contacts, ASecondGunPaysAgainButGivesNoBullets) {
    json gun2 = block("gun2", 6, kStandY, 0.9f, 0.9f, "gun", "Pickup");
    scene["objects"].push_back(gun2);
    launch();
    startRunning();
    // Placed ahead of the second gun, which waits at x 6, so that the two are taken one after the
    // other.
    place("gun_power", 2, kStandY);
    store::coin = 0;
    ASSERT_TRUE(runUntil([&] { return !obj("gun_power").activeSelf(); }, 60));
    mc().fireBullet();
    mc().fireBullet();
    ASSERT_TRUE(runUntil([&] { return !obj("gun2").activeSelf(); }, 60));
    EXPECT_EQ(store::coin, 100);
    EXPECT_EQ(mc().count_bullet, 3) << "gun power-ups never refill the bullets";
}

TEST_F(Contacts, EveryTriggerEnteredIsACoin) {
    json coin = {{"prefab", "Coin"}, {"name", "coinA"}, {"position", {3, kStandY, 0}}};
    // Carries a tag with no meaning and is no coin prefab, to show that being a trigger is enough
    // to be collected.
    json other = block("someTrigger", 6, kStandY, 0.5f, 0.5f, "whatever");
    // The first component of a block is its collider.
    other["components"][0]["trigger"] = true;
    scene["objects"].push_back(coin);
    scene["objects"].push_back(other);
    launch();
    startRunning();
    store::coin = 0;
    SoundHandler::isCoin = false;
    ASSERT_TRUE(runUntil([&] { return !obj("coinA").activeSelf(); }, 60))
        << "a collected coin is switched off";
    EXPECT_EQ(store::coin, 1);
    EXPECT_TRUE(SoundHandler::isCoin);
    ASSERT_TRUE(runUntil([&] { return !obj("someTrigger").activeSelf(); }, 60));
    EXPECT_EQ(store::coin, 2);
    EXPECT_EQ(MC::gamestate, MC::PLAY);
}

TEST_F(Contacts, CoinBurstFliesAt13PerSecondToBesideTheScoreDisplayThenGoes) {
    launch();
    // The score display sits at (-9, 0.5, 0) here; the burst's target is 5 left and 4 up of it,
    // (-14, 4.5, 0).
    engine::GameObject* burst =
        e().instantiate("Prefabs/ScoreCoin", {12, 4.5f, 0}, engine::Quat::euler(0, 90, 4));
    // Turns false once the object is destroyed. The plain pointer must not be used after that, so
    // the last checks go through this one.
    engine::ObjectRef ref(burst);
    frames(60);
    ASSERT_TRUE(ref);
    EXPECT_NEAR(burst->transform().position().x, 12 - 13, 0.01) << "13 units in one second";

    e().setTimeScale(0);
    frames(30);
    EXPECT_NEAR(burst->transform().position().x, 12 - 13, 0.01)
        << "a paused game holds the burst still";
    e().setTimeScale(1);

    // 26 units in all: gone two seconds after it started, give or take a frame.
    frames(58);
    ASSERT_TRUE(ref) << "the burst must not vanish before it arrives";
    frames(4);
    EXPECT_FALSE(ref) << "the burst is destroyed on arrival";
}

// The angle of a rotation, from 0 to pi. A quaternion's w is the cosine of half the angle, and q
// and -q are the same rotation, hence the absolute value. The minimum keeps a w rounded to just
// above 1 from turning the arc cosine into NaN.
float angleOf(const engine::GameObject& o) {
    engine::Quat q = o.transform().rotation();
    return 2 * std::acos(std::min(1.0f, std::fabs(q.w)));
}

TEST_F(Contacts, CoinsSpinTwoPointThreeRadiansASecondOnlyWhileSomeWorldPlays) {
    // Well ahead of the character, so that it is still there to be watched after a second of
    // running.
    json coin = {{"prefab", "Coin"}, {"name", "coinA"}, {"position", {30, kStandY, 0}}};
    scene["objects"].push_back(coin);
    launch();
    frames(30);
    EXPECT_FLOAT_EQ(angleOf(obj("coinA")), 0) << "no spin while the run is paused";

    mc().tapToRun();
    frames(60);
    // One second's turn. It is below pi, so angleOf gives it back without folding.
    EXPECT_NEAR(angleOf(obj("coinA")), 2.3, 0.01);

    // Paused here, but another world's run state left at PLAY keeps the coins spinning.
    mc().pauseGame();
    // Time runs again while the run stays paused, so the coin standing still below is due to the
    // run state and not to a stopped clock.
    e().setTimeScale(1);
    auto& statics = engine::Statics::instance();
    float before = angleOf(obj("coinA"));
    frames(10);
    EXPECT_FLOAT_EQ(angleOf(obj("coinA")), before);
    // Sets the state of another world by its name in the shared statics. This world is still
    // paused, so the spin that follows can come only from there.
    statics.set("snowScript.gamestate", MC::PLAY);
    frames(10);
    EXPECT_NE(angleOf(obj("coinA")), before);
}

}  // namespace
}  // namespace runnertest
