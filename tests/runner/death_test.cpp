// Death, the best score, continuing with hearts, leaving after death, and completing a level.

#include "frontend/Main.h"
#include "frontend/SoundHandler.h"
#include "frontend/store.h"
#include "platform/host/attach.h"
#include "platform/host/host_bridge.h"
#include "platform/settings/settings.h"
#include "state/StoreManagerScript.h"
#include "state/progress.h"
#include "support/runner_fixture.h"

namespace runnertest {
namespace {

using MC = moveCharacter;

// Fixture for what follows a death or a reached goal. Its helpers rely on a fixed order: obstacles
// go into the scene description before launch, and objects are moved after it. Waits are given in
// frames of a sixtieth of a second, so 1.5 s is 90 frames.
class Death : public RunnerTest {
  protected:
    // An "obst2" on the ground ahead of the start: running into it kills.
    void addKiller() {
        // Centred at x 3 and one unit wide, so it spans 2.5 to 3.5 and is met soon after the
        // start.
        scene["objects"].push_back(block("killer", 3, -9, 1, 2, "obst2", "Obstacle"));
    }
    // Stops in the first frame in which the game is no longer in PLAY, so timings in the tests
    // count from the death itself. A failed assertion leaves this helper but not the calling test.
    void dieOnObstacle() {
        startRunning();
        ASSERT_TRUE(runUntil([] { return MC::gamestate != MC::PLAY; }, 120))
            << "the character never died";
    }
    // There is no ground at x 1500, and -13 lies exactly on the fall line. The line is checked
    // before the character moves, so a single frame is enough to die.
    void fallToDeath() {
        startRunning();
        place("character", 1500, -13);
        frames(1);
        ASSERT_NE(MC::gamestate, MC::PLAY);
    }
    int hostCalls(const std::string& op) {
        int n = 0;
        for (auto& c : e().diagnostics().callList())
            if (c.to == "host" && c.op == op) ++n;
        return n;
    }
    std::vector<int> storedLevels() {
        auto a = progress::readLevelArray(e().require<engine::Settings>());
        return a ? *a : std::vector<int>{};
    }
    float y() { return character().transform().position().y; }
    // Dies on the obstacle ahead and waits for the replay page.
    void dieAndWaitForReplay(int level = 0) {
        addKiller();
        launch(level);
        // Level 0 keeps the scene's own layout, while a level with a table, such as 12, moves
        // platforms and gaps about, so its track is cleared before the run to the obstacle.
        if (level) clearTrack();
        dieOnObstacle();
        ASSERT_TRUE(runUntil([&] { return showing("replayPage"); }, 120));
    }
    // Runs into the goal of the level, close to the start.
    void reachGoal(int level) {
        launch(level);
        clearTrack();
        // The level's table puts the goal far away, at x 625 for level 12. It is moved after
        // launch because launching applies that table.
        obj("parent_home").transform().setLocalPosition({4, kStandY, 0});
        startRunning();
        ASSERT_TRUE(runUntil([&] { return showing("nextLevelPage"); }, 120));
    }
};

TEST_F(Death, FallDeathShowsTheReplayPageAtOnce) {
    launch();
    startRunning();
    mc().gunPower = true;
    obj("btn_fire").setActive(true);
    place("character", 1500, -13);
    SoundHandler::isPlayerDeath = false;
    frames(1);
    EXPECT_EQ(MC::gamestate, MC::PAUSE);
    EXPECT_TRUE(showing("replayPage"));
    EXPECT_FALSE(showing("btn_Pause"));
    EXPECT_FALSE(showing("btn_fire"));
    EXPECT_FALSE(showing("Panel - SubmitBoard"));
    EXPECT_TRUE(SoundHandler::isPlayerDeath);
    EXPECT_EQ(e().timeScale(), 1);
}

// With no new best the page waits 1.5 s, which is 90 frames. It is checked 88 and 92 frames after
// the death, two frames to either side, so the test does not hang on how the delay is rounded to
// frames.
TEST_F(Death, ObstacleDeathShowsTheReplayPageOneAndAHalfSecondsLaterWithoutANewBest) {
    addKiller();
    launch();
    mc().gunPower = true;
    dieOnObstacle();
    obj("btn_fire").setActive(true);  // as shown before the death
    EXPECT_EQ(MC::gamestate, MC::PAUSE);
    // Row 0.6666 of the sheet is the death row; running uses row 0 and star protection 0.3333.
    EXPECT_NEAR(sheetOffset().x, 0.75, 1e-4);
    EXPECT_NEAR(sheetOffset().y, 0.6666, 1e-4);
    EXPECT_FALSE(showing("replayPage"));
    frames(90 - 2);
    EXPECT_FALSE(showing("replayPage")) << "not before 1.5 s";
    frames(4);
    EXPECT_TRUE(showing("replayPage")) << "the replay page follows an obstacle death after 1.5 s";
    EXPECT_FALSE(showing("btn_Pause"));
    EXPECT_FALSE(showing("btn_fire"));
}

TEST_F(Death, ANewBestShowsTheReplayPageAtOnceAndGoesToTheSignedInGameService) {
    addKiller();
    launch();
    engine::HostBridge(e()).onSignInButtonClicked();
    store::coin = 12;
    dieOnObstacle();
    EXPECT_TRUE(showing("replayPage"))
        << "a new best shows the replay page at once, also after an obstacle";
    EXPECT_FALSE(showing("Panel - SubmitBoard"));
    EXPECT_EQ(storedInt("Old_Score"), 12);
    EXPECT_EQ(hostCalls("isLogin"), 1);
    bool sent = false;
    for (auto& c : e().diagnostics().callList())
        if (c.op == "submitScoreOnGBoard") sent = c.args == json::array({12, "Best Score"});
    EXPECT_TRUE(sent) << "the new best goes to the game service as \"Best Score\"";
}

// Left open by the game's description: the host calls of the best-score step may fail; this
// game logs it and goes on with the death sequence.
TEST_F(Death, AnUnreachableHostStillShowsTheReplayPage) {
    addKiller();
    launch();
    engine::attachHost(e(), dataDir(), engine::HostContext::Unset);
    store::coin = 12;
    dieOnObstacle();
    EXPECT_TRUE(showing("replayPage"));
    EXPECT_EQ(storedInt("Old_Score"), 12);
    EXPECT_EQ(MC::gamestate, MC::PAUSE);
    // By frame 100 the fall, which starts after 60 frames, is under way but has not reached its
    // end.
    frames(100);
    EXPECT_TRUE(mc().isInvoking("DeathAnimation")) << "the death fall goes on";
}

// The best before the run, the coins at the death and whether they replace it. A stored value of
// -1 leaves the key unwritten, which is not the same as a stored 0 but is compared as 0.
struct BestCase {
    const char* name;
    int stored;  // -1: no stored best
    int coins;
    bool newBest;
};

class BestScore : public Death, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestScore, IsWrittenOnlyWhenStrictlyGreater) {
    const BestCase& c = GetParam();
    launch();
    // Written after launch and still found by the death, so the best is read when the character
    // dies, not when the level starts.
    if (c.stored >= 0) e().require<engine::Settings>().setInt("Old_Score", c.stored);
    store::coin = c.coins;
    fallToDeath();
    frames(1);
    if (c.newBest) {
        EXPECT_EQ(storedInt("Old_Score"), c.coins);
        EXPECT_EQ(hostCalls("isLogin"), 1)
            << "a new best asks the host whether the player is signed in";
    } else {
        EXPECT_EQ(stored("Old_Score"), c.stored >= 0);
        EXPECT_EQ(storedInt("Old_Score"), std::max(c.stored, 0));
        EXPECT_EQ(hostCalls("isLogin"), 0);
    }
    // Holds the best from before this death even when a new one was written: with 5 stored and 10
    // coins it is 5 while the setting is 10.
    EXPECT_EQ(mc().old_score, std::max(c.stored, 0));
    EXPECT_EQ(store::coin, c.coins) << "death never takes coins";
}

INSTANTIATE_TEST_SUITE_P(Cases, BestScore,
                         ::testing::Values(BestCase{"NoneStoredZeroCoins", -1, 0, false},
                                           BestCase{"NoneStoredOneCoin", -1, 1, true},
                                           BestCase{"Lower", 5, 10, true},
                                           BestCase{"Equal", 10, 10, false},
                                           BestCase{"Higher", 20, 10, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The fall begins 60 frames after the death and ends just above -13. It moves the character
// straight down, and the repeating call is cancelled at the end rather than left running.
TEST_F(Death, TheCharacterSinksToMinus13AfterASecondThroughTheTrack) {
    addKiller();
    launch();
    dieOnObstacle();
    engine::Vec3 start = character().transform().position();
    frames(58);
    EXPECT_EQ(y(), start.y) << "the fall starts after 1 s";
    // A suspension does not stop the fall: it runs on scaled time.
    drive("suspend");
    frames(300);
    EXPECT_NEAR(y(), -13, 0.1);
    EXPECT_GT(y(), -13);
    EXPECT_EQ(character().transform().position().x, start.x);
    EXPECT_FALSE(mc().isInvoking("DeathAnimation")) << "the repeating fall step stops at the end";
    EXPECT_TRUE(showing("replayPage"));
}

// Follows a continue through its two halves: the button pays, lifts and stops time, and the tap
// restarts time and begins the protection.
TEST_F(Death, ContinueForTwoHeartsLiftsByNineAndProtectsForThreeSeconds) {
    addKiller();
    launch();
    mc().gunPower = true;
    dieOnObstacle();
    // Past the 90 frames of the replay delay and the 60 before the fall, so the continue has a
    // running fall to cancel.
    frames(100);
    ASSERT_TRUE(showing("replayPage"));
    store::heart = 2;
    auto& t = character().transform();
    t.setLocalPosition({t.localPosition().x, t.localPosition().y, 0.5f});
    engine::Vec3 before = t.localPosition();
    drive("press \"UI Root/replayPage/btn_continue\"");
    EXPECT_FALSE(mc().isInvoking("DeathAnimation"));
    EXPECT_TRUE(mc().isSaveYes);
    EXPECT_EQ(MC::gamestate, MC::PAUSE);
    EXPECT_EQ(e().timeScale(), 0);
    EXPECT_FALSE(showing("replayPage"));
    EXPECT_TRUE(showing("tapToRunPage"));
    EXPECT_EQ(store::heart, 0);
    EXPECT_FLOAT_EQ(t.localPosition().x, before.x);
    EXPECT_FLOAT_EQ(t.localPosition().y, before.y + 9);
    EXPECT_EQ(t.localPosition().z, 0);

    SoundHandler::isStarPower = false;
    drive("press \"UI Root/tapToRunPage/tapArea\"");
    EXPECT_FALSE(SoundHandler::isStarPower) << "the protection raises no star sound";
    EXPECT_EQ(MC::gamestate, MC::PLAY);
    EXPECT_EQ(e().timeScale(), 1);
    EXPECT_EQ(character().layerName(), "PlayerSaveLayer");
    EXPECT_NEAR(sheetOffset().y, 0.3333, 1e-4) << "the star row while protected";
    EXPECT_EQ(mc().moveDirection.y, 1);
    EXPECT_TRUE(showing("btn_fire")) << "the gun was taken before: the fire button comes back";
    // The three seconds count from the tap, so waiting on the tap page uses none of them.
    EXPECT_FLOAT_EQ(mc().starPowerTimeLimit, mc().currentTime + 3);

    // Protected, the character passes through the obstacle that killed it.
    ASSERT_TRUE(runUntil([&] { return character().transform().position().x > 4; }, 170));
    // The obstacle ends at x 3.5, so x 4 is beyond it. The 170 frames allowed are fewer than the
    // 180 of the protection, so it cannot have run out on the way.
    EXPECT_EQ(MC::gamestate, MC::PLAY);
    ASSERT_TRUE(runUntil([&] { return !mc().starPower; }, 200));
    EXPECT_GE(mc().currentTime, mc().starPowerTimeLimit);
    EXPECT_EQ(character().layerName(), "Default");
    EXPECT_EQ(sheetOffset().y, 0);
    EXPECT_FALSE(mc().isSaveYes);
}

TEST_F(Death, ContinueWithTooFewHeartsOpensTheBuyHeartsPrompt) {
    dieAndWaitForReplay();
    store::heart = 1;
    state::StoreManagerScript::isOnceUpdateValue = false;
    engine::Vec3 before = character().transform().position();
    mc().saveYes();
    EXPECT_FALSE(mc().isInvoking("DeathAnimation"));
    EXPECT_FALSE(showing("replayPage"));
    EXPECT_TRUE(showing("BuyHeartPrompt"));
    EXPECT_TRUE(state::StoreManagerScript::isOnceUpdateValue);
    EXPECT_EQ(store::heart, 1);
    EXPECT_EQ(e().timeScale(), 1);
    EXPECT_FALSE(mc().isSaveYes);
    EXPECT_EQ(character().transform().position().y, before.y);

    drive("press \"UI Root/BuyHeartPrompt/btn_cancel\"");
    EXPECT_FALSE(showing("BuyHeartPrompt"));
    EXPECT_TRUE(showing("replayPage"));
}

// AfterBuy acts on the open prompt: with 1 heart it refreshes the labels and keeps waiting, with 3
// it pays 2 and continues with 1 left.
TEST_F(Death, AfterBuyContinuesWithLiftEightOnceTwoHeartsAreThere) {
    dieAndWaitForReplay();
    store::heart = 1;
    store::coin = 33;
    mc().saveYes();
    ASSERT_TRUE(showing("BuyHeartPrompt"));

    // The store closed without enough hearts: the prompt stays, the labels refresh.
    mc().AfterBuy();
    EXPECT_TRUE(showing("BuyHeartPrompt"));
    EXPECT_EQ(MC::gamestate, MC::PAUSE);
    EXPECT_EQ(text("lbl_heart"), "1");
    EXPECT_EQ(text("lbl_score"), "33");

    store::heart = 3;
    auto& t = character().transform();
    engine::Vec3 before = t.localPosition();
    mc().AfterBuy();
    EXPECT_FALSE(showing("BuyHeartPrompt"));
    EXPECT_TRUE(showing("tapToRunPage"));
    EXPECT_TRUE(mc().isSaveYes);
    EXPECT_EQ(e().timeScale(), 0);
    EXPECT_EQ(store::heart, 1);
    EXPECT_EQ(text("lbl_heart"), "1");
    EXPECT_FLOAT_EQ(t.localPosition().y, before.y + 8)
        << "a continue after the coin store lifts by 8";
    EXPECT_EQ(t.localPosition().z, 0);
}

// Four hearts would pay for a continue, but without the open prompt none are spent.
TEST_F(Death, AfterBuyWithoutThePromptOnlyRefreshesTheLabels) {
    launch();
    store::coin = 5;
    store::heart = 4;
    mc().AfterBuy();
    EXPECT_EQ(text("lbl_score"), "5");
    EXPECT_EQ(text("lbl_heart"), "4");
    EXPECT_EQ(store::heart, 4);
    EXPECT_FALSE(mc().isSaveYes);
    EXPECT_TRUE(showing("tapToRunPage"));
}

// Left open by the game's description; this game cancels the pending replay page.
TEST_F(Death, AContinueBeforeTheReplayDelayRunsOutKeepsTheReplayPageAway) {
    addKiller();
    launch();
    store::coin = 5;  // a new best: the replay page shows at once
    dieOnObstacle();
    ASSERT_TRUE(showing("replayPage"));
    store::heart = 2;
    mc().saveYes();
    mc().tapToRun();
    // The tap set the time scale back from 0 to 1, and 120 frames exceed the 90 of the delay, so a
    // replay page still pending would have appeared by now.
    frames(120);
    EXPECT_FALSE(showing("replayPage"));
    EXPECT_TRUE(showing("btn_Pause"));
}

TEST_F(Death, ResumeReloadsTheLevelAndUnlocksNothing) {
    dieAndWaitForReplay(12);
    SoundHandler::isButtonClick = false;
    auto* before = &mc();
    MC::playerState = MC::HIGHER_JUMP;
    drive("press \"UI Root/replayPage/btn_replay\"");
    EXPECT_EQ(MC::gamestate, MC::OVER);
    EXPECT_TRUE(SoundHandler::isButtonClick);
    frames(2);
    EXPECT_EQ(e().activeScene(), "1stScene");
    EXPECT_NE(&mc(), before) << "the scene was loaded again";
    EXPECT_EQ(MC::gamestate, MC::PAUSE);
    EXPECT_EQ(Main::gameLevel, 12);
    EXPECT_FALSE(stored("LevelArray"));
    EXPECT_EQ(MC::playerState, MC::HIGHER_JUMP)
        << "playerState is static: only a landing changes it";
}

// Unlike the replay button, which sets OVER, the menu button leaves the game in PAUSE. Neither
// stores LevelArray, since the level was not completed.
TEST_F(Death, MainMenuAfterDeathPausesLeavesAndUnlocksNothing) {
    dieAndWaitForReplay(12);
    SoundHandler::isButtonClick = false;
    drive("press \"UI Root/replayPage/btn_menu\"");
    EXPECT_TRUE(SoundHandler::isButtonClick);
    EXPECT_EQ(MC::gamestate, MC::PAUSE);
    frames(1);
    EXPECT_EQ(e().activeScene(), "HomeScreen");
    EXPECT_FALSE(stored("LevelArray"));
}

// One way off the next-level page. nextLevel is the value of Main::gameLevel afterwards, which the
// menu button leaves as it was.
struct LeaveCase {
    const char* name;
    int level;
    const char* button;
    const char* scene;  // where the game is after the button
    int nextLevel;
};

class LeaveCompleted : public Death, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveCompleted, UnlocksTheNextLevelWhenTheNextLevelPageIsLeft) {
    const LeaveCase& c = GetParam();
    reachGoal(c.level);
    frames(2);
    ASSERT_FALSE(stored("LevelArray")) << "nothing is unlocked at the goal itself";

    SoundHandler::isButtonClick = false;
    drive(std::string("press \"UI Root/nextLevelPage/") + c.button + "\"");
    EXPECT_TRUE(SoundHandler::isButtonClick);
    frames(2);
    EXPECT_EQ(Main::gameLevel, c.nextLevel);
    EXPECT_EQ(e().activeScene(), c.scene);
    std::vector<int> levels = storedLevels();
    ASSERT_EQ(levels.size(), 25u);
    // Indices start at 0, so leaving level 12 sets element 12, the thirteenth, and element 0 is
    // set as well. The others stay 0.
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(levels[size_t(i)], i == 0 || i == c.level ? 1 : 0) << "element " << i;
    EXPECT_EQ(Main::LevelArray, levels);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LeaveCompleted,
    ::testing::Values(LeaveCase{"NextFrom12ReloadsWith13", 12, "btn_nextLevel", "1stScene", 13},
                      // "4thScene" does not exist yet: the load is logged and the game stays.
                      LeaveCase{"NextFrom15GoesToTheNightWorld", 15, "btn_nextLevel", "1stScene",
                                16},
                      LeaveCase{"MenuFrom11", 11, "btn_menu", "HomeScreen", 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Death, NextLevelFrom15AsksForTheNightWorld) {
    reachGoal(15);
    mc().nextLevel();
    // Read before a frame runs, while the request is still pending; the cases above show that the
    // active scene stays 1stScene.
    EXPECT_EQ(e().pendingScene(), "4thScene");
}

TEST_F(Death, NextLevelLaysOutTheNewLevel) {
    reachGoal(12);
    mc().nextLevel();
    frames(2);
    // Level 12's table has this platform at 279, so 14.6 shows that the table of 13 was applied.
    EXPECT_FLOAT_EQ(obj("make_platform3").transform().localPosition().x, 14.6f)
        << "level 13's layout";
    EXPECT_EQ(MC::gamestate, MC::PAUSE);
    EXPECT_TRUE(showing("tapToRunPage"));
}

}  // namespace
}  // namespace runnertest
