// The main menu on the real scene: unlock display and glow, level buttons, the tutorial, the fold
// button, sound, panels and Back, share and leaderboard, and the reset of a paused runner.
#include "frontend/Main.h"
#include "frontend/ScrollText.h"
#include "frontend/SoundHandler.h"
#include "frontend/vostrel_engine.h"
#include "menu_fixture.h"
#include "platform/anim/animation.h"
#include "platform/core/statics.h"
#include "platform/host/desktop_activity.h"
#include "platform/settings/int_array.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"
#include "worlds/moveCharacter.h"

namespace {
using json = nlohmann::json;

class MainMenuTest : public menutest::MenuGame {
  protected:
    // The menu with this unlock table stored before it starts (empty: a fresh install).
    void openWith(std::vector<int> levels = {}, std::vector<std::string> sets = {}) {
        // The order is fixed: launch() makes the settings available, the table and the consent go
        // in next, and only then do the two frames run the boot and the menu's start, which reads
        // them.
        launch(std::move(sets));
        if (!levels.empty()) engine::setIntArray(prefs(), "LevelArray", levels);
        prefs().setInt("PolicyAccepted", 1);
        frames(2);
        ASSERT_EQ(eng().activeScene(), "HomeScreen");
        if (shown("DailyBonus")) press("btn_bonus_ok");
        // These flags are statics and the press on the bonus button may have set them, so each
        // test starts with both cleared.
        SoundHandler::isLevelButton = SoundHandler::isButtonClick = false;
    }
    // A table with the first upTo levels open: open(3) is 1, 1, 1 and then 22 zeros. upTo must not
    // go above 25, the size of the table.
    static std::vector<int> open(int upTo) {
        std::vector<int> v(25, 0);
        for (int i = 0; i < upTo; ++i)
            v[size_t(i)] = 1;
        return v;
    }
    engine::Animation& clips(const std::string& ref) {
        return *object(ref).get<engine::Animation>();
    }
    Main& menu() { return *object("MainController").get<Main>(); }
    // Which panels show: help, main, level select, tutorial, privacy.
    std::vector<bool> panels() {
        return {shown("Sp_Help"), shown("Sp_Menu"), shown("Sp_LevelMenu"), shown("Sp_Tutorial"),
                shown("Sp_Privacy")};
    }
    // In the order of panels(): only the main panel shows.
    const std::vector<bool> kMain = {false, true, false, false, false};
};

// The glow belongs to the highest open level, not to the end of an unbroken row: with 1 and 4 open
// it is 4, though 2 and 3 are locked.
TEST_F(MainMenuTest, TheOpenLevelsShowAndTheNewestOneGlows) {
    struct Case {
        const char* what;
        std::vector<int> stored;
        int glowing;  // level number
    } cases[] = {
        {"fresh install", {}, 1},
        {"all open", std::vector<int>(25, 1), 25},
        {"a table with a gap",
         {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         4},
    };
    // The fresh install has to come first. An empty table stores nothing, so after another case it
    // would meet the table left by that one.
    for (const Case& c : cases) {
        openWith(c.stored);
        const std::vector<int> levels = c.stored.empty() ? open(1) : c.stored;
        for (int n = 1; n <= 25; ++n) {
            std::string button = "Level_" + std::to_string(n);
            // An open level 4 shows "level_4"; all locked levels share one sprite.
            EXPECT_EQ(spriteOf(button),
                      levels[size_t(n - 1)] ? "level_" + std::to_string(n) : "level-effect_off_1")
                << c.what << ": " << button;
        }
        std::vector<std::string> glow;
        // Six glow frames and a seventh step to see the cycle start over at the first.
        for (int i = 0; i < 7; ++i) {
            seconds(Main::kGlowSeconds);
            glow.push_back(spriteOf("Level_" + std::to_string(c.glowing) + "_Anim"));
        }
        EXPECT_EQ(glow, (std::vector<std::string>{
                            "level-effect_1", "level-effect_2", "level-effect_3", "level-effect_4",
                            "level-effect_5", "level-effect_6", "level-effect_1"}))
            << c.what;
        for (int n = 1; n <= 25; ++n)
            if (n != c.glowing) {
                EXPECT_EQ(spriteOf("Level_" + std::to_string(n) + "_Anim"), "")
                    << c.what << " " << n;
            }
        // openLevel counts from 0, so level 4 is stored as 3.
        EXPECT_EQ(menu().openLevel, c.glowing - 1) << c.what;
    }
}

TEST_F(MainMenuTest, AStoredTableOfAnotherLengthIsReadAsMissing) {
    // Three entries where 25 belong: the whole table is dropped, even the two further levels it
    // marks as open, and the fresh one replaces it in the settings too.
    openWith({1, 1, 1});
    EXPECT_EQ(Main::LevelArray, open(1));
    EXPECT_EQ(engine::getIntArray(prefs(), "LevelArray"), open(1));
}

TEST_F(MainMenuTest, OpenLevelButtonsStartTheirWorldAndLevel9StartsSilently) {
    openWith(open(25));
    press("btn_Play");
    // Starts at 2 because level 1 leads to the tutorial and has a test of its own.
    for (int n = 2; n <= 25; ++n) {
        SoundHandler::isLevelButton = false;
        press("Level_" + std::to_string(n));
        EXPECT_EQ(Main::gameLevel, n);
        // No frame runs between the presses, so the scene stays pending and the next press simply
        // replaces it; the menu is never left.
        EXPECT_EQ(eng().pendingScene(), Main::sceneOf(n)) << n;
        EXPECT_EQ(SoundHandler::isLevelButton, n != 9) << n;
    }
    // Samples from each of the five worlds, then the numbers just outside 1 to 25, which give an
    // empty name.
    EXPECT_EQ(Main::sceneOf(3), "3rdScene");
    EXPECT_EQ(Main::sceneOf(6), "2ndScene");
    EXPECT_EQ(Main::sceneOf(15), "1stScene");
    EXPECT_EQ(Main::sceneOf(16), "4thScene");
    EXPECT_EQ(Main::sceneOf(25), "5thScene");
    EXPECT_EQ(Main::sceneOf(0), "");
    EXPECT_EQ(Main::sceneOf(26), "");
}

TEST_F(MainMenuTest, ALevelButtonLoadsItsWorldWithThatLevel) {
    openWith(open(25));
    press("btn_Play");
    press("Level_20");
    frames(2);
    EXPECT_EQ(eng().activeScene(), "4thScene");
    EXPECT_EQ(Main::gameLevel, 20);
}

TEST_F(MainMenuTest, ALockedLevelChangesTheLevelButLoadsNothingAndIsSilent) {
    openWith();
    press("btn_Play");
    for (const char* button : {"Level_7", "Level_9", "Level_25"}) {
        press(button);
        EXPECT_EQ(eng().pendingScene(), "") << button;
        EXPECT_FALSE(SoundHandler::isLevelButton) << button;
    }
    // The last button pressed was level 25. The chosen level follows the press even when the level
    // is locked; only the loading and the sound depend on the table.
    EXPECT_EQ(Main::gameLevel, 25);
    // A table set from outside that is too short keeps the rest locked.
    engine::Statics::instance().set("Main.LevelArray", json::array({1, 1}));
    // Level 5 looks at index 4, past the end of the two entries, and has to count as locked.
    press("Level_5");
    EXPECT_EQ(Main::gameLevel, 5);
    EXPECT_EQ(eng().pendingScene(), "");
    // Gives a wrongly requested scene the time to load and a wrongly set sound flag the time to be
    // played.
    frames(2);
    EXPECT_EQ(eng().activeScene(), "HomeScreen");
    for (auto& sound : eng().diagnostics().soundList())
        EXPECT_NE(sound.clip, "LevelButton");
}

TEST_F(MainMenuTest, Level1GoesThroughTheTutorialWhoseButtonStartsTheSnowWorld) {
    openWith();
    // A value that neither the menu nor the tutorial would choose, so it shows that Level_1 leaves
    // the level alone and that btn_skip is what sets it to 1.
    Main::gameLevel = 12;
    press("btn_Play");
    press("Level_1");
    EXPECT_EQ(Main::gameLevel, 12);
    EXPECT_TRUE(SoundHandler::isLevelButton);
    EXPECT_EQ(panels(), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(eng().pendingScene(), "");
    SoundHandler::isLevelButton = false;
    press("btn_skip");
    EXPECT_EQ(Main::gameLevel, 1);
    EXPECT_TRUE(SoundHandler::isLevelButton);
    EXPECT_EQ(eng().pendingScene(), "3rdScene");
}

TEST_F(MainMenuTest, TheFoldButtonTogglesBetweenItsTwoStates) {
    openWith();
    const char* buttons[] = {"btn_help", "btn_Share", "btn_Sound", "btn_Winner"};
    // Read before the first press, while the buttons are still folded; folding them again must
    // bring back exactly this scale.
    const engine::Vec3 foldedScale = object("btn_help").transform().localScale();
    struct State {
        int count;
        const char* foldClip;
        std::vector<std::string> clips;  // of the four buttons
        const char* sprite;
        engine::Vec3 winnerAt, scale;
    } states[] = {
        {1,
         "Anim_Btn_Expand",
         {"Anim_HelpButton 1", "Anim_Btn_Share 1", "Anim_Btn_Sound 1", "Anim_Btn_Winner 1"},
         "minus",
         {-465, 0, 0},
         {1, 1, 1}},
        {0,
         "Anim_Btn_Expand 1",
         {"Anim_HelpButton", "Anim_Btn_Share", "Anim_Btn_Sound", "Anim_Btn_Winner"},
         "plus",
         {0, 0, 0},
         foldedScale},
    };
    // Two full rounds, so the second unfolding starts from a state reached by folding and not from
    // the one the scene was loaded with.
    for (int round = 0; round < 2; ++round)
        for (const State& st : states) {
            SoundHandler::isExpandButton = false;
            press("btn_Expand");
            EXPECT_TRUE(SoundHandler::isExpandButton);
            EXPECT_EQ(menu().count, st.count);
            // The clips are checked right after the press, while they still run; the sprite,
            // position and scale are checked after half a second, when they have reached their
            // end.
            EXPECT_TRUE(clips("btn_Expand").isPlaying(st.foldClip));
            for (int i = 0; i < 4; ++i)
                EXPECT_TRUE(clips(buttons[i]).isPlaying(st.clips[size_t(i)])) << buttons[i];
            seconds(0.5);
            EXPECT_EQ(spriteOf("btn_Expand"), st.sprite);
            EXPECT_EQ(object("btn_Winner").transform().localPosition(), st.winnerAt);
            EXPECT_EQ(object("btn_help").transform().localScale(), st.scale);
        }
}

// Any value but 0 counts as on for the display and the sound check, but the button swaps only 0
// and 1. A stored 7 therefore shows as on and stays 7 after a press.
TEST_F(MainMenuTest, TheSoundButtonSwitchesOnlyBetween0And1) {
    struct Case {
        int stored;
        const char* sprite;
        int check;
        int afterPress;
        const char* spriteAfter;
    } cases[] = {
        {1, "sound_on_button", 1, 0, "sound_off_button"},
        {0, "sound_off_button", 0, 1, "sound_on_button"},
        {7, "sound_on_button", 1, 7, "sound_on_button"},
    };
    for (const Case& c : cases) {
        launch();
        // Stored before the first frame, so the menu picks its sprite from this value when it
        // starts.
        prefs().setInt("muzic", c.stored);
        prefs().setInt("PolicyAccepted", 1);
        frames(2);
        EXPECT_EQ(spriteOf("btn_Sound"), c.sprite) << c.stored;
        EXPECT_EQ(vostrel_engine::_CheckSound, c.check) << c.stored;
        press("btn_Sound");
        EXPECT_EQ(prefs().getInt("muzic"), c.afterPress) << c.stored;
        EXPECT_EQ(spriteOf("btn_Sound"), c.spriteAfter) << c.stored;
        // This button changes the setting without asking for the click sound, unlike Play, Help or
        // Share.
        EXPECT_FALSE(SoundHandler::isButtonClick) << c.stored;
    }
}

TEST_F(MainMenuTest, PanelButtonsAndBackMoveBetweenThePanels) {
    openWith();
    EXPECT_EQ(panels(), kMain);
    struct Step {
        const char* press;  // or "" for the Back key
        std::vector<bool> panels;
        bool click;
    } steps[] = {
        {"btn_Play", {false, false, true, false, false}, true},
        {"", {false, true, false, false, false}, false},
        {"btn_Play", {false, false, true, false, false}, true},
        {"btn_LevelBack", {false, true, false, false, false}, true},
        {"btn_help", {true, false, false, false, false}, true},
        {"", {false, true, false, false, false}, false},
        {"btn_help", {true, false, false, false, false}, true},
        {"btn_HelpBack", {false, true, false, false, false}, true},
        {"btn_Privacy", {false, false, false, false, true}, false},
        {"", {false, true, false, false, false}, false},
        {"btn_Privacy", {false, false, false, false, true}, false},
        {"btn_PolicyClose", {false, true, false, false, false}, false},
    };
    // The steps form one walk: each begins on the panel where the one before it ended, so their
    // order can't be changed freely.
    for (const Step& s : steps) {
        SoundHandler::isButtonClick = false;
        // An empty text has the terminating zero as its first character, so this is false for the
        // Back steps.
        if (*s.press)
            press(s.press);
        else
            back();
        EXPECT_EQ(panels(), s.panels) << (*s.press ? s.press : "Back");
        if (*s.press) {
            EXPECT_EQ(SoundHandler::isButtonClick, s.click) << s.press;
        }
        frames(1);
    }
    // Back on a panel other than the main one only returns to the main panel; it must not raise
    // the exit prompt along the way.
    EXPECT_FALSE(vostrel_engine::is_show_prompt);
}

TEST_F(MainMenuTest, ThePolicyOpensAtItsStartAndItsBarScrollsTheText) {
    openWith();
    press("btn_Privacy");
    auto& bar = *object("PolicyScroll").get<engine::ScrollBar>();
    auto& text = *object("PolicyText").get<ScrollText>();
    auto& label = *object("PolicyText").get<engine::Label>();
    EXPECT_EQ(label.text.substr(0, 20), text.lines.front().substr(0, 20));
    bar.setValue(1);
    // The text after the last line break is the last line in view. If there were no break at all,
    // npos + 1 is 0 and the whole label would be compared.
    EXPECT_EQ(label.text.substr(label.text.rfind('\n') + 1), text.lines.back());
    EXPECT_EQ(text.firstLine(), int(text.lines.size()) - text.visibleLines);
    // A bar shorter than its track means that the text is longer than the view, so there is
    // something to scroll.
    EXPECT_LT(bar.barSize, 1);
    press("btn_PolicyClose");
    // The bar was left at the end, so opening the panel again is what has to put both it and the
    // text back to the start.
    press("btn_Privacy");
    EXPECT_EQ(bar.value, 0);
    EXPECT_EQ(text.firstLine(), 0);
}

TEST_F(MainMenuTest, APausedRunnerPlaysAgainOnTheFirstMenuFrame) {
    launch();
    prefs().setInt("PolicyAccepted", 1);
    // gamestate is a static, so it can be set before the menu exists and is still 3 when the
    // menu's first frame looks at it.
    moveCharacter::gamestate = 3;
    frames(2);  // the menu's first frame
    EXPECT_EQ(moveCharacter::gamestate, 1);
    press("btn_bonus_ok");
    press("btn_Play");
    // The second time the level select is open, which shows that the reset also brings the main
    // panel back.
    moveCharacter::gamestate = 3;
    frames(1);
    EXPECT_EQ(moveCharacter::gamestate, 1);
    EXPECT_EQ(panels(), kMain);
    moveCharacter::gamestate = 2;  // a game over stays as it is
    frames(1);
    EXPECT_EQ(moveCharacter::gamestate, 2);
}

TEST_F(MainMenuTest, ShareSendsTheLinkWithTheAppId) {
    openWith({}, {"server=https://games.example/"});
    press("btn_Share");
    EXPECT_TRUE(SoundHandler::isButtonClick);
    // The link is the server setting followed directly by the page name, so the setting has to end
    // in a slash. The id is the default app id.
    const std::string text =
        " check it out 'Plimbo' -https://games.example/friendlink.aspx?id=1116";
    ASSERT_EQ(calls("ShareOption").size(), 1u);
    EXPECT_EQ(calls("ShareOption")[0]["args"], json::array({text}));
    // On the desktop, sharing also puts the text on the clipboard.
    EXPECT_EQ(eng().service<engine::DesktopActivity>()->clipboard().text(), text);
}

TEST_F(MainMenuTest, TheLeaderboardButtonSignsInFirstWhenSignedOut) {
    openWith();
    auto& activity = *eng().service<engine::DesktopActivity>();
    // The boot has already signed the player in during openWith(), so the test has to sign out
    // again to get the other case.
    activity.gameService().signOut();
    // The boot's own sign-in is counted first and the check below is relative to it.
    const size_t signIns = calls("onSignInButtonClicked").size();  // the boot's, at this launch
    press("btn_Winner");
    EXPECT_TRUE(SoundHandler::isButtonClick);
    EXPECT_EQ(calls("onSignInButtonClicked").size(), signIns + 1);
    // The first press only signs in. The leaderboard needs another press and does not open by
    // itself afterwards.
    EXPECT_TRUE(calls("onShowLeaderboardsRequested").empty());
    press("btn_Winner");  // signed in by the first press
    EXPECT_EQ(calls("onShowLeaderboardsRequested").size(), 1u);
    frames(1);
    EXPECT_EQ(eng().activeScene(), "LeaderBoard");
}

TEST_F(MainMenuTest, StartSendsTheBestScoreAndKeepsTheScreenOn) {
    launch();
    // Stored before the first frame, because the menu reads the score and sends it while it
    // starts.
    prefs().setInt("Old_Score", 4321);
    prefs().setInt("PolicyAccepted", 1);
    frames(2);
    EXPECT_EQ(menu().High_Score, 4321);
    ASSERT_EQ(calls("submitScoreOnGBoard").size(), 1u);
    // The score goes out as a number and not as text, together with the name of the board.
    EXPECT_EQ(calls("submitScoreOnGBoard")[0]["args"], json::array({4321, "Best Score"}));
    EXPECT_EQ(eng().screen().sleepTimeout, engine::Screen::kNeverSleep);
}

TEST_F(MainMenuTest, ExactlyOnePlayerPrefabsHolderAfterEveryVisit) {
    openWith();
    for (int visit = 0; visit < 2; ++visit) {
        // With the visit in openWith() this makes three. A holder that survives scene changes and
        // is created on each visit would be there three times.
        eng().loadScene("HomeScreen");
        frames(2);
    }
    int holders = 0;
    for (auto& o : eng().objects())
        holders += o->name() == "Controller_PlayerPrefabs";
    EXPECT_EQ(holders, 1);
}

TEST_F(MainMenuTest, TheWorldDecorationsCycleThroughTheirFrames) {
    openWith();
    std::vector<std::string> rainbow, moon, snow, rain;
    // Six steps are enough to take every cycle past its end: the rainbow has five frames, snow and
    // rain four, and the moon two.
    for (int i = 0; i < 6; ++i) {
        seconds(Main::kDecorationSeconds);
        rainbow.push_back(spriteOf("sprite_RainBow"));
        moon.push_back(spriteOf("sprite_MoonStar"));
        snow.push_back(spriteOf("sprite_snowFall"));
        rain.push_back(spriteOf("sprite_Rain"));
    }
    using V = std::vector<std::string>;
    EXPECT_EQ(rainbow, (V{"rainbow_effect_1", "rainbow_effect_2", "rainbow_effect_3",
                          "rainbow_effect_4", "rainbow_effect_5", "rainbow_effect_1"}));
    EXPECT_EQ(moon, (V{"moon_stars_1", "moon_stars_2", "moon_stars_1", "moon_stars_2",
                       "moon_stars_1", "moon_stars_2"}));
    EXPECT_EQ(snow, (V{"snow_effect_1", "snow_effect_2", "snow_effect_3", "snow_effect_4",
                       "snow_effect_1", "snow_effect_2"}));
    // The names are not uniform, "rain2" but "rain_3", so they can't be built from a number.
    EXPECT_EQ(rain, (V{"rain1", "rain2", "rain_3", "rain_4", "rain1", "rain2"}));
}

TEST(MainMenuScene, AMenuWithMissingObjectsSaysWhichAndItsControlsDoNothing) {
    // This test uses no fixture, so the component types are registered here; the scene below names
    // them as text and needs them when it loads.
    app::registerEverything();
    coretest::DataDir data;
    // The scene holds the privacy panel, the scroll bar, the controller and one button. The other
    // panels, Sp_Tutorial among them, are left out on purpose.
    data.scene("broken", R"([
        {"name": "Sp_Privacy"},
        {"name": "PolicyScroll", "components": [{"type": "ScrollBar"}]},
        {"name": "MainController", "components": [
            {"type": "Main", "PrivacyPolicy_Prompt": "Sp_Privacy", "ScrollBar": "PolicyScroll"}]},
        {"name": "btn", "components": [{"type": "Button", "onClick": {"target": "MainController", "handler": "btnPlay"}}]}
    ])");
    engine::Engine e(data.path());
    engine::attachSettings(e, engine::Settings::openInMemory());
    e.loadSceneNow("broken");
    // The capture begins after loading but before the first step, so it holds what the menu
    // reports when it starts.
    engine::log::Capture log;
    e.step();
    EXPECT_EQ(log.count("Sp_Tutorial"), 1) << log.text();
    // Back and the click both lead to panels that this scene lacks; neither may crash.
    e.input().queueBackKey();
    e.step();
    e.resolve("btn")->get<engine::Button>()->click();
    // The count covers the whole capture, that is the start, the Back key and the click together.
    EXPECT_EQ(log.count("not bound"), 1) << log.text();
}

}  // namespace
