// The run's pages with the keyboard and the gamepad: starting the run from the tap page, the
// fire and pause keys, the pause page, the way back from each page, and the results.

#include "frontend/store.h"
#include "platform/settings/settings.h"
#include "platform/ui/focus.h"
#include "platform/ui/ui_system.h"
#include "runner/RunResults.h"
#include "support/runner_fixture.h"

namespace uxtest {
namespace {

using runnertest::RunnerTest;
using MC = moveCharacter;

class RunPages : public RunnerTest {
  protected:
    void run() {
        launch();
        drive("keys Return");
        ASSERT_EQ(MC::gamestate, MC::PLAY);
        frames(30);
    }
};

// Every key or button that means "go" starts the run from its page, without a jump on the way.
class TapPage : public RunPages, public ::testing::WithParamInterface<const char*> {};

TEST_P(TapPage, StartsTheRunWithoutAJump) {
    launch();
    ASSERT_TRUE(showing("tapToRunPage"));
    drive(GetParam());
    EXPECT_EQ(MC::gamestate, MC::PLAY) << GetParam();
    EXPECT_FALSE(showing("tapToRunPage"));
    EXPECT_NE(MC::playerState, MC::LOWER_JUMP) << "the key that starts the run does not also jump";
    frames(20);
    EXPECT_EQ(MC::playerState, MC::RUNNING);
    EXPECT_NEAR(character().transform().position().y, runnertest::kStandY, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Keys, TapPage,
                         ::testing::Values("keys Space", "keys Return", "keys Up", "keys W",
                                           "keys Keypad_Enter", "pad a", "pad start"),
                         [](const auto& i) {
                             std::string n = i.param;
                             std::erase_if(n, [](char c) { return !std::isalnum(c); });
                             return n;
                         });

TEST_F(RunPages, TheFireKeysFireOnlyWithTheGun) {
    run();
    drive("keys F");
    EXPECT_EQ(mc().count_bullet, 5) << "no gun, no fire button: nothing to fire";
    mc().gunPower = true;
    obj("btn_fire").setActive(true);
    frames(1);
    drive("keys F");
    drive("keys X");
    drive("pad righttrigger");
    drive("pad x");
    EXPECT_EQ(mc().count_bullet, 1);
}

TEST_F(RunPages, PauseDimsThePictureUnderPausedAndKeepsTheRunnersPause) {
    run();
    drive("keys P");
    EXPECT_EQ(MC::gamestate, MC::PAUSE);
    EXPECT_EQ(e().timeScale(), 0);
    EXPECT_EQ(mc().counter, 1);
    EXPECT_TRUE(showing("pausePage"));
    EXPECT_EQ(sprite("btn_Pause"), "play_pause");
    // Its ways on are the pause button's second press.
    for (const char* resume : {"keys P", "keys Return", "keys Space", "pad start", "pad a"}) {
        SCOPED_TRACE(resume);
        drive(resume);
        EXPECT_EQ(MC::gamestate, MC::PLAY);
        EXPECT_EQ(e().timeScale(), 1);
        EXPECT_EQ(mc().counter, 0);
        frames(1);
        EXPECT_FALSE(showing("pausePage"));
        drive("keys P");
        ASSERT_TRUE(showing("pausePage"));
    }
}

TEST_F(RunPages, ThePausePageRestartsTheLevelOrGoesToTheMenu) {
    run();
    drive("keys P");
    drive("keys Down Return");  // Restart level
    EXPECT_EQ(e().activeScene(), "1stScene");
    EXPECT_EQ(e().timeScale(), 1);
    EXPECT_TRUE(showing("tapToRunPage")) << "the level again, from its start";
    drive("keys Return");
    frames(10);
    drive("keys P");
    drive("keys Down Down Return");  // Main menu
    EXPECT_EQ(e().activeScene(), "HomeScreen");
    EXPECT_EQ(e().timeScale(), 1);
}

TEST_F(RunPages, AnAppThatWentAwayComesBackToThePausePage) {
    run();
    drive("suspend");
    frames(1);
    drive("resume");
    frames(1);
    EXPECT_TRUE(showing("pausePage"));
    EXPECT_EQ(e().timeScale(), 1) << "a suspension leaves the time scale as it is";
    drive("keys Return");
    EXPECT_EQ(MC::gamestate, MC::PLAY);
}

TEST_F(RunPages, TheBackKeyOverAPausedRunIsTheExitPromptAndStayKeepsThePause) {
    run();
    drive("keys P");
    drive("keys Escape");
    EXPECT_TRUE(showing("exitPage"));
    EXPECT_FALSE(showing("pausePage"));
    drive("keys Escape");  // Stay: the run stays paused, its page comes back
    EXPECT_FALSE(showing("exitPage"));
    EXPECT_EQ(MC::gamestate, MC::PAUSE);
    frames(1);
    EXPECT_TRUE(showing("pausePage"));
}

// The pages that end or stop a run, with the key that goes back on each and where it leads.
struct BackCase {
    const char* name;
    const char* page;
    const char* key;
    const char* then;  // the page showing afterwards, or the scene left for
};

class BackOnPage : public RunPages, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackOnPage, GoesWhereThePagesOwnWayBackGoes) {
    const BackCase& c = GetParam();
    run();
    obj(c.page).setActive(true);
    frames(1);
    drive(c.key);
    frames(1);
    if (std::string(c.then) == "HomeScreen")
        EXPECT_EQ(e().activeScene(), "HomeScreen");
    else
        EXPECT_TRUE(showing(c.then)) << c.then;
}

INSTANTIATE_TEST_SUITE_P(
    Pages, BackOnPage,
    ::testing::Values(BackCase{"ReplayEscape", "replayPage", "keys Escape", "HomeScreen"},
                      BackCase{"ReplayPadB", "replayPage", "pad b", "HomeScreen"},
                      BackCase{"NextLevel", "nextLevelPage", "keys Backspace", "HomeScreen"},
                      BackCase{"BuyHearts", "BuyHeartPrompt", "keys Escape", "replayPage"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(RunPages, TheFocusStartsOnEachPagesFirstStepOn) {
    struct Case {
        const char* page;
        const char* focused;
    };
    const Case cases[] = {{"replayPage", "btn_continue"},
                          {"nextLevelPage", "btn_nextLevel"},
                          {"BuyHeartPrompt", "btn_store"}};
    run();
    for (const Case& c : cases) {
        obj(c.page).setActive(true);
        frames(1);
        auto* f = e().require<engine::UiSystem>().keyFocus().focused();
        ASSERT_NE(f, nullptr) << c.page;
        EXPECT_EQ(f->name(), c.focused) << c.page;
        obj(c.page).setActive(false);
    }
}

TEST_F(RunPages, TheSubmissionPanelTakesANameFromTheKeyboard) {
    launch();
    store::coin = 900;
    obj("Panel - SubmitBoard").setActive(true);
    drive("call \"UI Root\" SetStart");
    frames(1);
    auto& ui = e().require<engine::UiSystem>();
    EXPECT_EQ(ui.keyFocus().focused()->name(), "SubmitButton");
    drive("keys Up Up");  // over the icons to the name box
    EXPECT_EQ(ui.keyFocus().focused()->name(), "NameText");
    drive("keys Return");  // typing
    ASSERT_NE(ui.focusedField(), nullptr);
    drive("keys Shift+B O");
    EXPECT_EQ(text("NameText"), "Bo");
    drive("keys Return");  // hands the name in
    EXPECT_EQ(ui.focusedField(), nullptr);
    EXPECT_EQ(e().require<engine::Settings>().getString("NameId"), "Bo");
}

TEST_F(RunPages, TheEndOfARunShowsItsCoinsAndTheBestScore) {
    EXPECT_EQ(runner::RunResults::text(1234, 56, 1300), "Score 1234 (+56 this run)\nBest 1300");
    launch();
    drive("setting Old_Score 300");
    store::coin = 100;  // coins picked up
    frames(1);
    store::coin = 140;
    frames(1);
    store::coin = 40;  // hearts bought in the store: the run keeps what it gained
    frames(1);
    obj("replayPage").setActive(true);
    frames(1);
    EXPECT_EQ(text("UI Root/replayPage/results"), "Score 40 (+140 this run)\nBest 300");
}

}  // namespace
}  // namespace uxtest
