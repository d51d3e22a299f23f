// Motion in the four worlds: run speed and what moves with the camera, the grounded vertical
// speed, the night world's landing rule, where the camera stops before the goal, the fall line,
// and whether a second star extends star power.

#include "platform/physics/character_controller.h"
#include "support/world_fixture.h"

namespace worldtest {
namespace {

using W = WorldId;
using RC = runner::RunnerCore;

// The numbers in which the worlds' motion differs.
struct MotionOf {
    float speed, groundedFloor, cameraStop;
    bool secondStarExtends;
};

MotionOf motionOf(W w) {
    switch (w) {
        case W::Snow:
            return {6, -1, 4, true};
        case W::Rain:
            return {6, -1, 4, true};
        case W::Night:
            return {6, -5, 5, false};
        case W::Beach:
            return {7, -1, 4, true};
        case W::Base:
            return {6, -1, 4, true};
    }
    return {};
}

class Motion : public WorldTest, public ::testing::WithParamInterface<W> {
  protected:
    float x(const std::string& name) { return obj(name).transform().position().x; }
};

TEST_P(Motion, TapToRunSetsTheWorldsSpeedAndTheBackdropFollowsTheCamera) {
    const W w = GetParam();
    launchWorld(w);
    rc().tapToRun();
    EXPECT_EQ(rc().moveDirection.x, motionOf(w).speed);
    EXPECT_EQ(rc().moveDirection_Cam.x, motionOf(w).speed);
    const float camera = x("Main Camera"),
                back = x(w == W::Snow ? "background1" : worldInfo(w).backdrop);
    frames(60);
    EXPECT_NEAR(x("Main Camera") - camera, motionOf(w).speed, 1e-3)
        << "the camera runs at the world's speed";
    if (w == W::Snow) {
        EXPECT_EQ(x("background1"), back) << "the snow backdrop is recycled, not scrolled";
    } else {
        EXPECT_NEAR(x(worldInfo(w).backdrop) - back, motionOf(w).speed, 1e-3)
            << "the backdrop moves with the camera";
    }
}

TEST_P(Motion, AGroundedCharacterIsHeldAtTheWorldsLowestVerticalSpeed) {
    launchWorld(GetParam());
    runOnFloor();
    frames(20);
    EXPECT_FLOAT_EQ(rc().moveDirection.y, motionOf(GetParam()).groundedFloor);
}

TEST_P(Motion, TheCameraStopsBeforeTheGoal) {
    const W w = GetParam();
    const float stop = motionOf(w).cameraStop;
    launchWorld(w);
    runOnFloor();
    auto cameraMovesWithGoalAt = [&](float d) {
        placeX("Main Camera", 100);
        place("parent_home", 100 + d, 50);  // high above, never touched
        frames(1);
        return x("Main Camera") != 100;
    };
    EXPECT_FALSE(cameraMovesWithGoalAt(stop)) << "goal exactly " << stop << " ahead";
    EXPECT_TRUE(cameraMovesWithGoalAt(stop + 0.5f)) << "goal " << stop + 0.5f << " ahead";
    EXPECT_FALSE(cameraMovesWithGoalAt(stop - 0.5f));
}

TEST_P(Motion, TheFallLineCountsStrictlyBelowUnlessTheWorldCountsTheLineItself) {
    launchWorld(GetParam());
    runOnFloor();
    drive("touch begin 100 100");
    frames(1);
    // Standing still in the air exactly at the line, with a touch ending in the frame: neither
    // the jump-key step nor the touch step may count it.
    rc().moveDirection = {0, 0, 0};
    place("character", 1500, -13);
    drive("touch end 100 100");
    frames(1);
    if (rc().def().fallAtLine) {
        EXPECT_NE(rc().gamestate, RC::PLAY) << "this world counts -13 itself as fallen";
        return;
    }
    EXPECT_EQ(rc().gamestate, RC::PLAY) << "at -13 exactly the character has not fallen";
    EXPECT_TRUE(runUntil([&] { return rc().gamestate != RC::PLAY; }, 3)) << "below -13 it has";
}

TEST_P(Motion, ASecondStarExtendsStarPowerOnlyWhereTheWorldSaysSo) {
    const W w = GetParam();
    launchWorld(w);
    runOnFloor();
    rc().starPowerOn();
    const float firstEnd = rc().starPowerTimeLimit;
    EXPECT_FLOAT_EQ(firstEnd, rc().currentTime + 8);
    frames(300);
    ASSERT_TRUE(rc().starPower);
    rc().starPowerOn();
    const float want = motionOf(w).secondStarExtends ? rc().currentTime + 8 : firstEnd;
    EXPECT_FLOAT_EQ(rc().starPowerTimeLimit, want)
        << (motionOf(w).secondStarExtends ? "a second star starts 8 s anew"
                                          : "a second star leaves the end where it was");
}

INSTANTIATE_TEST_SUITE_P(Worlds, Motion, ::testing::ValuesIn(allWorlds()), worldName);

// Landing: grounded, falling slowly, in the state of the first jump. The night world lands in
// the jump-key step only at -1 or below, in the touch step below 0; the others below 0 in both.
struct LandingCase {
    const char* name;
    W world;
    float vy;
    bool touchEnds;
    bool lands;  // RUNNING after the frame
};

class Landing : public WorldTest, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(Landing, RunsAgainAfterTheFrameOnlyByTheWorldsRule) {
    const LandingCase& c = GetParam();
    launchWorld(c.world);
    runOnFloor();
    if (c.touchEnds) {
        drive("touch begin 100 100");
        frames(1);
    }
    ASSERT_TRUE(rc().character->isGrounded());
    rc().playerState = RC::LOWER_JUMP;
    rc().moveDirection.y = c.vy;
    if (c.touchEnds) drive("touch end 100 100");  // where it began: no swipe, no jump
    frames(1);
    EXPECT_EQ(rc().playerState == RC::RUNNING, c.lands);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, Landing,
    ::testing::Values(LandingCase{"NightAtMinusOne", W::Night, -1, false, true},
                      LandingCase{"NightSlowerThanOne", W::Night, -0.4f, false, false},
                      LandingCase{"NightSlowerThanOneWithATouch", W::Night, -0.4f, true, true},
                      LandingCase{"SnowSlowerThanOne", W::Snow, -0.4f, false, true},
                      LandingCase{"RainSlowerThanOne", W::Rain, -0.4f, false, true},
                      LandingCase{"BeachSlowerThanOne", W::Beach, -0.4f, false, true}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace worldtest
