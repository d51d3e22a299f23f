// Star power (from the star, and the protection after a continue) and gun power.

#include "frontend/SoundHandler.h"
#include "frontend/store.h"
#include "platform/physics/rigidbody.h"
#include "support/runner_fixture.h"

namespace runnertest {
namespace {

using MC = moveCharacter;

// Plays frames of a run and reads moveCharacter's state to check how star power and the gun begin,
// last and end. Star tests put stars into the scene before launch, bring one to the running
// character with takeStar, and pass the run time it returns, plus eight seconds, to
// expectStarEndsAt. Gun tests fire through the button or fireBullet and follow the bullets by
// ObjectRef, which turns false once its object is gone. A frame is 1/60 second, so the character
// covers 0.1 unit in each.
class Star : public RunnerTest {
  protected:
    // A star power-up of its own, just ahead of the character.
    void addStar(const std::string& name) {
        // At x 9000 and y 50 the star lies out of reach until takeStar moves it. The tests call
        // this before launch(), while the scene is still data.
        scene["objects"].push_back(block(name, 9000, 50, 0.9f, 0.9f, "star", "Pickup"));
    }
    // Sets the star one unit ahead at the character's own height and lets the run carry the
    // character into it. The result is the run time of the frame in which the star went inactive,
    // from which its eight seconds count.
    float takeStar(const std::string& name) {
        place(name, character().transform().position().x + 1, character().transform().position().y);
        EXPECT_TRUE(runUntil([&] { return !obj(name).activeSelf(); }, 30))
            << name << " was not taken";
        return mc().currentTime;
    }
    // Runs until star power is over, which must be in the first frame whose run time is at or
    // after `end`.
    void expectStarEndsAt(float end, int max = 1200) {
        // The run times before and after a frame bracket the end: for an `end` of 8.5, power must
        // go in the frame that takes currentTime from below 8.5 to 8.5 or more. An end one frame
        // early fails the first check, one frame late the second. The default 1200 frames are 20
        // seconds of play.
        for (int i = 0; i < max; ++i) {
            float before = mc().currentTime;
            frames(1);
            if (!mc().starPower) {
                EXPECT_GE(mc().currentTime, end);
                EXPECT_LT(before, end)
                    << "star power must end in the first frame at or after " << end;
                return;
            }
        }
        ADD_FAILURE() << "star power never ended";
    }
};

TEST_F(Star, EndsInTheFirstFrameAtOrAfterEightSecondsOfRunTime) {
    addStar("star1");
    launch();
    startRunning();
    float t = takeStar("star1");
    EXPECT_TRUE(mc().starPower);
    EXPECT_TRUE(SoundHandler::isStarPower);
    frames(5);
    EXPECT_NEAR(sheetOffset().y, 0.3333, 1e-4) << "running frames in the star row";

    expectStarEndsAt(t + 8);
    EXPECT_FALSE(SoundHandler::isStarPower) << "the star sound request is withdrawn at the end";
    EXPECT_EQ(sheetOffset().y, 0) << "the sheet jumps to the normal row at once";
    EXPECT_EQ(character().layerName(), "Default");
}

TEST_F(Star, ASecondStarAtFiveSecondsMovesTheEndToThirteen) {
    addStar("star1");
    addStar("star2");
    launch();
    startRunning();
    float t = takeStar("star1");
    // Two frames short of five seconds, because takeStar needs a few more for the second star: 298
    // + 2 frames make 5 s exactly. The tolerance of 0.05 s below is three frames.
    frames(300 - 2);
    float t2 = takeStar("star2");
    EXPECT_NEAR(t2 - t, 5, 0.05);
    EXPECT_FLOAT_EQ(mc().starPowerTimeLimit, t2 + 8);
    expectStarEndsAt(t2 + 8);
}

TEST_F(Star, RemainingStarTimeWaitsWhileThePlayIsPaused) {
    addStar("star1");
    launch();
    startRunning();
    float t = takeStar("star1");
    frames(60);
    mc().pauseGame();
    // Ten seconds is longer than the star's eight, so a limit measured in anything but run time
    // would have expired here.
    frames(600);
    EXPECT_TRUE(mc().starPower) << "ten paused seconds use none of the star time";
    mc().pauseGame();
    expectStarEndsAt(t + 8);
}

TEST_F(Star, AStarDuringTheProtectionKeepsTheProtectedLayerUntilItsOwnEnd) {
    addStar("star1");
    scene["objects"].push_back(block("killer", 3, -9, 1, 2, "obst2", "Obstacle"));
    launch();
    startRunning();
    ASSERT_TRUE(runUntil([] { return MC::gamestate != MC::PLAY; }, 120));
    frames(100);
    store::heart = 2;
    mc().saveYes();
    mc().tapToRun();
    // The protection and the star share starPowerTimeLimit, so its end has to be copied before
    // takeStar overwrites it.
    const float protectionEnd = mc().starPowerTimeLimit;
    ASSERT_TRUE(runUntil([&] { return mc().character->isGrounded(); }, 120));
    float t = takeStar("star1");
    ASSERT_LT(t, protectionEnd) << "the star must come during the protection";
    EXPECT_FLOAT_EQ(mc().starPowerTimeLimit, t + 8);
    // Four seconds is half of the star's time, so the layer is looked at well before the star's
    // own end.
    frames(4 * 60);
    EXPECT_EQ(character().layerName(), "PlayerSaveLayer")
        << "the protected layer stays until the star's end";
    expectStarEndsAt(t + 8);
    EXPECT_EQ(character().layerName(), "Default");
    EXPECT_FALSE(mc().isSaveYes);
}

class Gun : public RunnerTest {
  protected:
    int bullets() { return countNamed("bullet"); }
};

TEST_F(Gun, FiveBulletsAndTheSixthPressDoesNothing) {
    launch();
    startRunning();
    obj("btn_fire").setActive(true);  // as the gun shows it
    std::vector<engine::ObjectRef> fired;
    for (int i = 0; i < 6; ++i) {
        // Cleared before each press, so that a true value afterwards can come only from this press
        // and not from an earlier shot.
        SoundHandler::isGun = false;
        drive("press \"UI Root/HUD/btn_fire\"");
        EXPECT_EQ(SoundHandler::isGun, i < 5) << "press " << i + 1;
        if (i < 5) {
            // The static holds the latest bullet. Its position is compared before the next frame
            // runs, while it is still where the character fired it.
            engine::GameObject* b = MC::bullet.get();
            ASSERT_NE(b, nullptr);
            fired.push_back(b);
            EXPECT_NEAR(b->transform().position().x, character().transform().position().x, 1e-4);
            EXPECT_NEAR(b->get<engine::Rigidbody>()->velocity.x, 20, 1e-4)
                << "an impulse of 20 on a mass of 1";
        }
        frames(1);
    }
    EXPECT_EQ(mc().count_bullet, 0);
    EXPECT_EQ(text("lbl_bullet"), "0");
    EXPECT_EQ(bullets(), 5) << "the sixth press must not fire";

    // Each lives half a second: the first (fired 6 frames ago) goes after 30 frames.
    frames(30 - 6 - 1);
    EXPECT_TRUE(fired[0]);
    // The first bullet is 29 frames old at the check above (6 + 23) and 31 at the one below, so
    // the test leaves one frame of slack on either side of the 30.
    frames(2);
    EXPECT_FALSE(fired[0]);
}

TEST_F(Gun, NoShotWhilePausedOrAfterDeath) {
    launch();
    startRunning();
    mc().pauseGame();
    // Called directly rather than through the button, so it is fireBullet itself that has to
    // refuse.
    mc().fireBullet();
    EXPECT_EQ(mc().count_bullet, 5);
    EXPECT_EQ(bullets(), 0);
    // Resumes the run, so that the next refusal is due to the death and not to a pause still in
    // force.
    mc().pauseGame();
    place("character", 1500, -13);
    frames(1);
    ASSERT_NE(MC::gamestate, MC::PLAY);
    mc().fireBullet();
    EXPECT_EQ(mc().count_bullet, 5);
    EXPECT_EQ(bullets(), 0);
}

struct HitCase {
    const char* name;
    const char* tag;
    bool knockedOut;
};

class BulletHit : public Gun, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BulletHit, KnocksOutOnlyObst1Obst3AndObst4) {
    scene["objects"].push_back(block("target", 4, -9, 1, 2, GetParam().tag, "Obstacle"));
    launch();
    startRunning();
    // Cleared just before the shot, so the coin and sound checks below speak of this bullet alone.
    store::coin = 0;
    SoundHandler::isObstacleDeath = false;
    mc().fireBullet();
    engine::ObjectRef b = MC::bullet.get();
    // 5 units of flight at most: well past the target.
    bool hit = runUntil([&] { return !obj("target").activeSelf(); }, 15);
    if (GetParam().knockedOut) {
        ASSERT_TRUE(hit) << GetParam().tag << " must be knocked out";
        auto* burst = e().find("ScoreCoin");
        ASSERT_NE(burst, nullptr);
        // The target's near face is at 4 - 0.5 = 3.5, and the bullet's centre is taken as 0.3
        // before it, at 3.2. The tolerance is just over one frame of flight, 20 / 60 = 0.33. The
        // character has run only about one unit by then, so a burst at its position would fail.
        EXPECT_NEAR(burst->transform().position().x, 4 - 0.5f - 0.3f, 0.35f)
            << "the coin burst starts where the bullet hit, not at the character";
        frames(1);
        EXPECT_TRUE(requested(SoundHandler::isObstacleDeath, "ObstacleDeath"));
        EXPECT_EQ(countNamed("ScoreCoin"), 1);
        EXPECT_FALSE(b) << "the bullet goes with its hit";
    } else {
        EXPECT_TRUE(obj("target").activeSelf()) << GetParam().tag << " must withstand a bullet";
        EXPECT_EQ(countNamed("ScoreCoin"), 0);
        // At most 15 of the bullet's 30 frames have passed, so only a hit could have removed it by
        // now.
        EXPECT_TRUE(b) << "the bullet lives on until its half second is over";
    }
    EXPECT_EQ(store::coin, 0) << "a bullet pays nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Tags, BulletHit,
    ::testing::Values(HitCase{"Obst1", "obst1", true}, HitCase{"Obst3", "obst3", true},
                      HitCase{"Obst4", "obst4", true}, HitCase{"Obst2", "obst2", false},
                      HitCase{"Roof", "roof", false}, HitCase{"Untagged", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gun, AHitByTheOlderBulletDestroysTheNewerOne) {
    scene["objects"].push_back(block("target", 5, -9, 1, 2, "obst1", "Obstacle"));
    launch();
    startRunning();
    mc().fireBullet();
    // Has to be copied here, since the second shot replaces the bullet held in the static.
    engine::ObjectRef older = MC::bullet.get();
    frames(3);
    mc().fireBullet();
    engine::ObjectRef newer = MC::bullet.get();
    // Three frames give the older bullet a lead of about 0.7 unit (1 flown, less 0.3 run by the
    // character), so it reaches the target first, well within its 30 frames.
    ASSERT_TRUE(runUntil([&] { return !obj("target").activeSelf(); }, 30));
    frames(1);
    EXPECT_FALSE(newer) << "the bullet held in moveCharacter.bullet is the one destroyed";
    EXPECT_TRUE(older) << "the older bullet lives on until its half second is over";
}

}  // namespace
}  // namespace runnertest
