// Player motion: the swipe and the jump key, the two jump heights, running off an edge, the
// fall line, the running frames and the camera.

#include <algorithm>

#include "frontend/SoundHandler.h"
#include "platform/physics/character_controller.h"
#include "support/runner_fixture.h"

namespace runnertest {
namespace {

using MC = moveCharacter;

// Fixture for the character's movement. One frame is a sixtieth of a second and gravity takes 30
// units per second squared, so the vertical speed drops by 0.5 a frame while in the air.
class Motion : public RunnerTest {
  protected:
    float y() { return character().transform().position().y; }
    // Runs until the character is on the ground again; returns the highest y seen.
    float peakUntilLanded(int max = 300) {
        float top = y();
        for (int i = 0; i < max; ++i) {
            frames(1);
            top = std::max(top, y());
            // Landing takes both signs: contact with the ground and the state back at RUNNING,
            // which is what permits the next first jump.
            if (mc().character->isGrounded() && MC::playerState == MC::RUNNING) return top;
        }
        ADD_FAILURE() << "the character did not land";
        return top;
    }
    // Runs until the vertical speed has turned downward; returns the y there.
    float apex() {
        runUntil([&] { return mc().moveDirection.y <= 0; }, 120);
        return y();
    }
};

struct SwipeCase {
    const char* name;
    float dx, dy;
    bool jumps;
};

class Swipe : public Motion, public ::testing::WithParamInterface<SwipeCase> {};

// The limit is strict and looks at height alone: 15 pixels do nothing, 16 jump, and 50 pixels
// sideways with 30 up jump too.
TEST_P(Swipe, JumpsOnlyWhenTheFingerEndsMoreThan15PixelsHigher) {
    launch();
    startRunning();
    SoundHandler::isJump = false;
    drive("swipe " + std::to_string(GetParam().dx) + " " + std::to_string(GetParam().dy));
    if (GetParam().jumps) {
        EXPECT_EQ(MC::playerState, MC::LOWER_JUMP);
        // Exactly 12, because the touch is handled after the frame's move and gravity has not yet
        // reduced the speed. A key jump is set before the move and loses 0.5 in its first frame.
        EXPECT_EQ(mc().moveDirection.y, 12);
        EXPECT_TRUE(SoundHandler::isJump);
    } else {
        EXPECT_EQ(MC::playerState, MC::RUNNING);
        EXPECT_LT(mc().moveDirection.y, 0);
    }
    EXPECT_EQ(MC::DifferencePosition.y, GetParam().dy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Swipe,
    ::testing::Values(SwipeCase{"Tap", 0, 0, false}, SwipeCase{"Down", 0, -40, false},
                      SwipeCase{"Sideways", 60, 0, false}, SwipeCase{"Up15", 0, 15, false},
                      SwipeCase{"Up16", 0, 16, true}, SwipeCase{"UpAndSideways", -50, 30, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Finger 1 rises 300 pixels without effect while finger 0 is down; finger 0 then needs just its
// own 100.
TEST_F(Motion, OnlyTheFirstTouchCounts) {
    launch();
    startRunning();
    auto& in = e().input();
    in.queueTouch(0, engine::TouchPhase::Began, {100, 100});
    frames(1);
    // A second finger swipes far up while the first rests.
    in.queueTouch(1, engine::TouchPhase::Began, {500, 100});
    frames(1);
    in.queueTouch(1, engine::TouchPhase::Ended, {500, 400});
    frames(1);
    EXPECT_EQ(MC::playerState, MC::RUNNING) << "a second finger's swipe must not jump";
    // The first finger's own swipe does.
    in.queueTouch(0, engine::TouchPhase::Ended, {100, 200});
    frames(1);
    EXPECT_EQ(MC::playerState, MC::LOWER_JUMP);
}

// The heights follow from speed squared over twice the gravity: 12 squared over 60 is 2.4, and 8
// squared over 60 is about 1.07. The second jump starts at the top of the first, so its gain is
// measured from there and not from the ground.
TEST_F(Motion, FirstJumpRisesAbout2_4AndSecondAddsAbout1_07) {
    launch();
    startRunning();
    float ground = y();
    drive("key jump");
    frames(1);
    EXPECT_EQ(MC::playerState, MC::LOWER_JUMP);
    EXPECT_NEAR(peakUntilLanded() - ground, 2.4, 0.15)
        << "a first jump from flat ground rises about 2.4";

    drive("key jump");
    frames(1);
    float top1 = apex();
    drive("key jump");
    frames(1);
    EXPECT_EQ(MC::playerState, MC::HIGHER_JUMP);
    EXPECT_NEAR(peakUntilLanded() - top1, 1.07, 0.1)
        << "a second jump adds about 1.07 from where it starts";
}

TEST_F(Motion, SecondJumpWhileFallingReplacesTheSpeedWithEightAndThereIsNoThird) {
    launch();
    startRunning();
    drive("key jump");
    frames(1);
    // Falling faster than 4, so adding 8 would give less than 4, whereas replacing gives 8 and
    // then 7.5 after one frame of gravity.
    runUntil([&] { return mc().moveDirection.y < -4; }, 120);
    drive("key jump");
    frames(1);
    EXPECT_EQ(MC::playerState, MC::HIGHER_JUMP);
    // Set to 8 in the jump step, then one frame of gravity after the move.
    EXPECT_FLOAT_EQ(mc().moveDirection.y, 8 - 30 * kFrame);

    // The third request must leave gravity alone at work: 7.5 becomes 7.
    float before = mc().moveDirection.y;
    SoundHandler::isJump = false;
    drive("key jump");
    frames(1);
    EXPECT_EQ(MC::playerState, MC::HIGHER_JUMP) << "a third jump request does nothing";
    EXPECT_FLOAT_EQ(mc().moveDirection.y, before - 30 * kFrame);
    EXPECT_FALSE(SoundHandler::isJump);
    peakUntilLanded();
    drive("key jump");
    frames(1);
    EXPECT_EQ(MC::playerState, MC::LOWER_JUMP) << "after landing the first jump is possible again";
}

TEST_F(Motion, RunningOffAnEdgeFallsFromOneUnitPerSecondAndCannotJumpUntilLanding) {
    // The ground ends at x 3; a lower ground goes on from there.
    auto& ground = node(scene, "ground");
    // Centre -23.5 and half of 53 put the right edge at x 3; the lower ground, centred at 103 and
    // 200 wide, starts at the same x.
    ground["position"] = {-23.5, 0, 0};
    ground["components"][0]["size"] = {53, 2};
    scene["objects"].push_back(block("lower", 103, -12.5f, 200, 2));
    launch();
    startRunning();
    EXPECT_EQ(mc().moveDirection.y, -1) << "while grounded the vertical speed is held at -1";

    float before = y();
    ASSERT_TRUE(runUntil([&] { return !mc().character->isGrounded(); }, 120));
    // The held -1 carries over into the first frame in the air, which gives a drop of a sixtieth
    // of a unit.
    EXPECT_NEAR(y() - before, -1 * kFrame, 1e-4) << "the fall off an edge starts at 1 unit/s";
    EXPECT_EQ(MC::playerState, MC::RUNNING);

    drive("key jump");
    frames(1);
    EXPECT_EQ(MC::playerState, MC::RUNNING) << "no jump after running off an edge until landing";
    EXPECT_LT(mc().moveDirection.y, 0);

    ASSERT_TRUE(runUntil([&] { return mc().character->isGrounded(); }, 120));
    frames(1);
    drive("key jump");
    frames(1);
    EXPECT_EQ(MC::playerState, MC::LOWER_JUMP);
}

struct FallCase {
    const char* name;
    float y;
    bool dies;
};

class FallLine : public Motion, public ::testing::WithParamInterface<FallCase> {};

// The line is checked before the move. At -12.99 the character therefore survives this frame even
// if the move carries it below -13.
TEST_P(FallLine, DeathAtOrBelowMinus13InTheJumpKeyStep) {
    launch();
    startRunning();
    // High in the air over nothing, then dropped to the line between two frames.
    place("character", 1500, GetParam().y);
    frames(1);
    if (GetParam().dies) {
        EXPECT_NE(MC::gamestate, MC::PLAY);
        EXPECT_TRUE(showing("replayPage")) << "a fall shows the replay page at once";
        EXPECT_FALSE(showing("btn_Pause"));
        EXPECT_TRUE(SoundHandler::isPlayerDeath);
    } else {
        EXPECT_EQ(MC::gamestate, MC::PLAY);
        EXPECT_FALSE(showing("replayPage"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FallLine,
                         ::testing::Values(FallCase{"AtTheLine", -13, true},
                                           FallCase{"Below", -14, true},
                                           FallCase{"JustAbove", -12.99f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The touch step repeats the fall check (strictly below -13) after the move: a touch that ends
// in the frame the character sinks past the line brings the death forward by a frame.
class FallInTouchStep : public Motion, public ::testing::WithParamInterface<bool> {};

// From -12.99 a speed of -10 leads to about -13.16, past the line but after the first check. With
// a touch ending in that frame the second check catches it; without one the death waits for the
// next frame.
TEST_P(FallInTouchStep, ChecksTheLineAgainAfterTheMove) {
    const bool touchEnds = GetParam();
    launch();
    startRunning();
    e().input().queueTouch(0, engine::TouchPhase::Began, {300, 300});
    frames(1);
    place("character", 1500, -12.99f);
    mc().moveDirection.y = -10;  // a sixth of a unit down in the next move
    if (touchEnds) e().input().queueTouch(0, engine::TouchPhase::Ended, {300, 300});
    frames(1);
    EXPECT_LT(y(), -13);
    EXPECT_EQ(showing("replayPage"), touchEnds);
    frames(1);
    EXPECT_TRUE(showing("replayPage"));
}

INSTANTIATE_TEST_SUITE_P(Cases, FallInTouchStep, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "TouchEnds" : "NoTouch"; });

// A step takes 6 frames, so ten offsets need about 60 of the 120 allowed. Just changes of the
// offset are recorded, since the same one shows for several frames.
TEST_F(Motion, RunningFramesStepEveryTenthSecondOnlyWhileRunning) {
    launch();
    startRunning();
    std::vector<float> seen;
    for (int i = 0; i < 120 && seen.size() < 10; ++i) {
        frames(1);
        float x = sheetOffset().x;
        if (seen.empty() || seen.back() != x) seen.push_back(x);
        EXPECT_EQ(sheetOffset().y, 0);
    }
    ASSERT_GE(seen.size(), 10u);
    // From wherever the cycle stood: down by 0.125 each step, 0 followed by 0.875.
    for (size_t i = 1; i < seen.size(); ++i) {
        // Eight pictures of 0.125 fill the row, and the cycle runs backwards, so 0 wraps to 0.875.
        // Comparing with 0.1 recognises 0 without an exact float match.
        float want = seen[i - 1] < 0.1f ? 0.875f : seen[i - 1] - 0.125f;
        EXPECT_FLOAT_EQ(seen[i], want) << "step " << i;
    }

    drive("key jump");
    frames(1);
    float held = sheetOffset().x;
    // A first jump lasts about 48 frames, 0.4 s up and as long down, so these 20 stay in the air
    // and would cover three steps.
    for (int i = 0; i < 20; ++i) {
        frames(1);
        ASSERT_EQ(sheetOffset().x, held) << "no running frame advances while jumping";
    }
}

TEST_F(Motion, CameraStopsFourUnitsBeforeTheGoalAndTheBackgroundWithIt) {
    node(scene, "parent_home")["position"] = {20, kStandY, 0};
    launch();
    float bg0 = obj("background").transform().position().x;
    mc().tapToRun();
    ASSERT_TRUE(runUntil([&] { return showing("nextLevelPage"); }, 600));
    float cam = camera().transform().position().x;
    // The camera moves 0.1 a frame, so it can halt up to one step to either side of 16, which is
    // the goal's 20 less 4.
    EXPECT_GT(cam, 20 - 4 - 0.1f);
    EXPECT_LE(cam, 20 - 4 + 0.1f) << "the camera must stop once the goal is 4 units or less ahead";
    EXPECT_NEAR(obj("background").transform().position().x - bg0, cam, 1e-3)
        << "the background stops with the camera";
    EXPECT_GT(character().transform().position().x, cam + 1)
        << "the character runs on into the goal";
}

TEST_F(Motion, CameraStandsStillWhileTheCharacterPushesAgainstAWall) {
    scene["objects"].push_back(block("wall", 5, -8, 1, 4));
    launch();
    startRunning();
    ASSERT_TRUE(runUntil([&] {
        return engine::has(mc().character->collisionFlags(), engine::CollisionFlags::Sides);
    }));
    // One frame more lets the contact found in the last move take effect on the camera before its
    // place is noted.
    frames(1);
    float cam = camera().transform().position().x;
    frames(30);
    EXPECT_EQ(camera().transform().position().x, cam);
}

TEST_F(Motion, PosCameraLeadsTheCharacterBySixAtMostWithoutMovingTheCamera) {
    launch();
    startRunning();
    float x = character().transform().position().x;
    placeX("Main Camera", x + 10);
    frames(1);
    // The camera is put 10 ahead, and pos_camera is cut to 6 while the camera itself takes its
    // usual step of 0.1 from where it stands.
    EXPECT_NEAR(mc().pos_camera, x + 6, 1e-4);
    EXPECT_NEAR(camera().transform().position().x, x + 10 + 0.1f, 1e-4)
        << "only the field is lowered";
}

}  // namespace
}  // namespace runnertest
