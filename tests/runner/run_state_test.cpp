// The run state: the tap that starts the run, the HUD, the pause button, the back key with its
// exit prompt, and app suspension.

#include "frontend/SoundHandler.h"
#include "frontend/store.h"
#include "platform/ui/widgets.h"
#include "support/runner_fixture.h"

namespace runnertest {
namespace {

using MC = moveCharacter;

// Drives a run through its states by taps, buttons, the back key and suspension, and checks what
// each leaves in gamestate, counter, the time scale and the HUD. The tap page starts in PAUSE,
// tapToRun moves to PLAY, and pauseGame then switches between the two by counter: 0 means the next
// press pauses, 1 that it resumes. The exit prompt pauses without changing counter, so exitNo can
// tell whether the run was already paused. Gamestate and the time scale are checked separately
// because a suspension changes only the first.
class RunState : public RunnerTest {};

TEST_F(RunState, SceneStartsPausedOnTheTapPageWithButtonsAndPagesHidden) {
    launch();
    EXPECT_EQ(MC::gamestate, MC::PAUSE);
    EXPECT_TRUE(showing("tapToRunPage"));
    for (const char* hidden : {"btn_Pause", "btn_fire", "replayPage", "nextLevelPage",
                               "Panel - SubmitBoard", "BuyHeartPrompt", "exitPage"})
        EXPECT_FALSE(showing(hidden)) << hidden << " must be hidden at scene start";
    EXPECT_EQ(mc().counter, 0);
    // Nothing moves before the tap.
    engine::Vec3 before = character().transform().position();
    frames(30);
    EXPECT_EQ(character().transform().position().x, before.x);
    EXPECT_EQ(camera().transform().position().x, 0);
}

TEST_F(RunState, TapToRunPlaysAtTimeScaleOneWithRunSpeedSix) {
    launch();
    // Starts from a stopped clock, so that the scale of 1 below has to come from tapToRun and not
    // from the state at launch.
    e().setTimeScale(0);
    SoundHandler::istapToRun = false;
    mc().tapToRun();
    EXPECT_EQ(MC::gamestate, MC::PLAY);
    EXPECT_EQ(e().timeScale(), 1);
    // Character, camera and background each have their own direction. They need the same speed to
    // stay together, which the second of play below confirms by distance.
    EXPECT_EQ(mc().moveDirection.x, 6);
    EXPECT_EQ(mc().moveDirection_Cam.x, 6);
    EXPECT_EQ(mc().moveDirection_Back.x, 6);
    EXPECT_TRUE(SoundHandler::istapToRun);
    EXPECT_FALSE(showing("tapToRunPage"));
    EXPECT_TRUE(showing("btn_Pause"));
    EXPECT_FALSE(showing("btn_fire")) << "the fire button shows only once the gun was taken";

    // One second of play: character, camera and background each 6 units on.
    float bg = obj("background").transform().position().x;
    frames(60);
    EXPECT_NEAR(character().transform().position().x, 6, 0.01);
    EXPECT_NEAR(camera().transform().position().x, 6, 0.01);
    EXPECT_NEAR(obj("background").transform().position().x - bg, 6, 0.01);
    EXPECT_NEAR(mc().currentTime, 1, 1e-3);
}

TEST_F(RunState, HudLabelsAndPauseSpriteChangeOnlyWhilePlaying) {
    launch();
    store::coin = 7;
    store::heart = 3;
    // Frames have to run here: the labels are refreshed per frame, so without them an unchanged
    // label would prove nothing.
    frames(2);
    EXPECT_EQ(text("lbl_score"), "0") << "the HUD must not change while the run stands";
    EXPECT_EQ(text("lbl_heart"), "0");

    startRunning();
    EXPECT_EQ(text("lbl_score"), "7");
    EXPECT_EQ(text("lbl_heart"), "3");
    // A wrong name planted by hand shows that the sprite is written anew in each frame of play,
    // not just when the button is pressed.
    obj("btn_Pause").get<engine::UISprite>()->spriteName = "something else";
    frames(1);
    EXPECT_EQ(sprite("btn_Pause"), "pause_play") << "every frame in play shows the pause sprite";

    mc().pauseGame();
    store::coin = 9;
    store::heart = 4;
    frames(3);
    EXPECT_EQ(text("lbl_score"), "7") << "a change made while paused shows only when play resumes";
    EXPECT_EQ(text("lbl_heart"), "3");
    mc().pauseGame();
    frames(1);
    EXPECT_EQ(text("lbl_score"), "9");
    EXPECT_EQ(text("lbl_heart"), "4");
}

TEST_F(RunState, PauseButtonTogglesCounterStateTimeScaleSpriteAndFireButton) {
    launch();
    startRunning();
    // Set directly instead of picking up a gun, since pauseGame decides by this flag whether the
    // fire button comes back.
    mc().gunPower = true;

    drive("press \"UI Root/HUD/btn_Pause\"");
    EXPECT_EQ(mc().counter, 1);
    EXPECT_EQ(MC::gamestate, MC::PAUSE);
    EXPECT_EQ(e().timeScale(), 0);
    EXPECT_EQ(sprite("btn_Pause"), "play_pause");
    EXPECT_FALSE(showing("btn_fire"));

    // Paused: no run time, no movement, and jump requests are ignored.
    float t = mc().currentTime;
    engine::Vec3 p = character().transform().position();
    // Kept to compare after the jump key, as a request that was merely stored while paused could
    // otherwise show up as a changed player state.
    int state = MC::playerState;
    drive("key jump");
    frames(20);
    EXPECT_EQ(mc().currentTime, t);
    EXPECT_EQ(character().transform().position().x, p.x);
    EXPECT_EQ(character().transform().position().y, p.y);
    EXPECT_EQ(MC::playerState, state) << "a jump while paused must be ignored";

    mc().pauseGame();
    EXPECT_EQ(mc().counter, 0);
    EXPECT_EQ(MC::gamestate, MC::PLAY);
    EXPECT_EQ(e().timeScale(), 1);
    EXPECT_EQ(sprite("btn_Pause"), "pause_play");
    EXPECT_TRUE(showing("btn_fire")) << "unpausing shows the fire button when the gun was taken";
    // Position is compared only after one frame, because resuming changes the state while the
    // movement itself happens in the frame.
    frames(1);
    EXPECT_GT(character().transform().position().x, p.x);

    // Without the gun the fire button stays hidden on unpausing.
    mc().gunPower = false;
    // The resume above left the button showing, so it is hidden by hand. The two presses that
    // follow, a pause and a resume, must then leave it hidden.
    obj("btn_fire").setActive(false);
    mc().pauseGame();
    mc().pauseGame();
    EXPECT_FALSE(showing("btn_fire"));
}

// The back key never opens the exit prompt while a page or prompt is up; on a page that has a
// way back (the menu button of the pages that end a run, the prompts' cancel) it takes that way,
// as the page's button would.
struct BackCase {
    const char* page;
    const char* scene;  // where the game is after the key
};

// Runs the one test below for each page. A page with a way back ends in HomeScreen, the others
// stay in 1stScene.
class BackKeyWithPage : public RunnerTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyWithPage, NeverOpensTheExitPrompt) {
    launch();
    std::string page = GetParam().page;
    // The tap page is already up after launch and belongs to the paused state. The other pages are
    // raised by hand over a running game, so the state to be kept is PAUSE for the first and PLAY
    // for the rest.
    if (page != "tapToRunPage") {
        startRunning();
        obj(page).setActive(true);
    }
    frames(1);  // the page is up before the key
    int state = MC::gamestate;
    drive("key back");
    frames(1);
    EXPECT_EQ(e().activeScene(), GetParam().scene);
    // Once the key has led to the menu, the checks below no longer apply, as they concern the
    // run's own scene.
    if (e().activeScene() != "1stScene") return;
    EXPECT_FALSE(showing("exitPage")) << "the exit prompt must not open over " << page;
    EXPECT_EQ(MC::gamestate, state);
    EXPECT_EQ(e().timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Pages, BackKeyWithPage,
                         ::testing::Values(BackCase{"tapToRunPage", "1stScene"},
                                           BackCase{"replayPage", "HomeScreen"},
                                           BackCase{"nextLevelPage", "HomeScreen"},
                                           BackCase{"Panel - SubmitBoard", "1stScene"},
                                           BackCase{"BuyHeartPrompt", "1stScene"}),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "Panel - SubmitBoard" becomes "PanelSubmitBoard". The
                             // cast is needed because isalnum is undefined for negative char
                             // values.
                             std::string n = info.param.page;
                             std::erase_if(n, [](char c) {
                                 return !std::isalnum(static_cast<unsigned char>(c));
                             });
                             return n;
                         });

TEST_F(RunState, BackKeyInPlayPausesAndExitNoResumes) {
    launch();
    startRunning();
    drive("key back");
    frames(1);
    EXPECT_EQ(MC::gamestate, MC::PAUSE);
    EXPECT_EQ(e().timeScale(), 0);
    EXPECT_TRUE(showing("exitPage"));
    EXPECT_FALSE(showing("btn_Pause"));
    // This zero is what makes the "no" button resume the run. Had the key raised counter to 1, the
    // prompt would close on a game that stays paused.
    EXPECT_EQ(mc().counter, 0) << "the back key reads counter but does not change it";

    drive("press \"UI Root/exitPage/btn_no\"");
    EXPECT_EQ(MC::gamestate, MC::PLAY);
    EXPECT_EQ(e().timeScale(), 1);
    EXPECT_FALSE(showing("exitPage"));
    EXPECT_TRUE(showing("btn_Pause"));
}

TEST_F(RunState, BackKeyWhilePausedByButtonKeepsThePauseAfterExitNo) {
    launch();
    startRunning();
    // Raises counter to 1 before the prompt opens, the one difference from the test above, and
    // exitNo therefore leaves both the state and the time scale as they were.
    mc().pauseGame();
    drive("key back");
    frames(1);
    EXPECT_TRUE(showing("exitPage"));
    mc().exitNo();
    EXPECT_FALSE(showing("exitPage"));
    EXPECT_TRUE(showing("btn_Pause"));
    EXPECT_EQ(MC::gamestate, MC::PAUSE)
        << "a game paused by the pause button stays paused after exitNo";
    EXPECT_EQ(e().timeScale(), 0);
    mc().pauseGame();
    EXPECT_EQ(MC::gamestate, MC::PLAY) << "the next press of the pause button resumes";
    EXPECT_EQ(e().timeScale(), 1);
}

TEST_F(RunState, ExitYesRestoresTimeScaleAndLoadsTheMenu) {
    launch();
    startRunning();
    drive("key back");
    frames(1);
    drive("press \"UI Root/exitPage/btn_yes\"");
    // The back key had set the scale to 0, which would carry over into the menu. It is checked
    // before the next frame, in which the scene changes.
    EXPECT_EQ(e().timeScale(), 1);
    frames(1);
    EXPECT_EQ(e().activeScene(), "HomeScreen");
}

TEST_F(RunState, SuspensionDuringTheRunPausesWithoutTouchingTheTimeScale) {
    launch();
    startRunning();
    mc().gunPower = true;
    // The gun's flag and its button are both set by hand, so that the hidden button below is the
    // work of the suspension.
    obj("btn_fire").setActive(true);
    drive("suspend");
    frames(1);
    drive("resume");
    frames(1);
    EXPECT_EQ(mc().counter, 1);
    EXPECT_EQ(MC::gamestate, MC::PAUSE);
    EXPECT_EQ(sprite("btn_Pause"), "play_pause");
    EXPECT_FALSE(showing("btn_fire"));
    EXPECT_EQ(e().timeScale(), 1) << "suspension leaves the time scale alone";
    float x = character().transform().position().x;
    // The time scale is still 1 here, so it is gamestate alone that holds the character in place.
    frames(10);
    EXPECT_EQ(character().transform().position().x, x) << "only PLAY moves the character";

    // The suspension set counter to 1 just as a press would have, so this press takes the resume
    // branch and brings it back to 0.
    mc().pauseGame();
    EXPECT_EQ(MC::gamestate, MC::PLAY)
        << "the first press of the pause button after a suspension resumes";
    EXPECT_EQ(mc().counter, 0);
}

TEST_F(RunState, SuspensionOnTheTapPageLeavesCounterOneSoTheFirstPauseIsANoOp) {
    launch();
    // Suspending raises counter to 1 although the run has not begun, and the tap then starts play
    // with that value still in place.
    drive("suspend");
    frames(1);
    mc().tapToRun();
    EXPECT_EQ(mc().counter, 1) << "the tap does not reset counter";
    frames(5);
    // Counter goes from 1 to 0 here while the game is already in PLAY. Only the press after it
    // finds 0 and pauses.
    mc().pauseGame();
    EXPECT_EQ(MC::gamestate, MC::PLAY)
        << "first press: the resume branch, a no-op on a running game";
    EXPECT_EQ(mc().counter, 0);
    mc().pauseGame();
    EXPECT_EQ(MC::gamestate, MC::PAUSE) << "second press pauses";
    EXPECT_EQ(e().timeScale(), 0);
}

}  // namespace
}  // namespace runnertest
