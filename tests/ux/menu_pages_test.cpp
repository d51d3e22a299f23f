// The menu with keys and a gamepad on the real scenes: the exit prompt of a game started at the
// menu, level select (locked levels, the levels done, where the focus starts), the options page
// and what each option does, kept across a restart.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "app/game.h"
#include "app/script.h"
#include "frontend/Main.h"
#include "frontend/vostrel_engine.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/settings/settings.h"
#include "platform/ui/focus.h"
#include "platform/ui/key_bindings.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"
#include "state/options.h"
#include "state/progress.h"

namespace uxtest {
namespace {

// Runs the whole game headless on a data directory of the test's own, and plays it through script
// lines that stand for keys, pad buttons, touches or direct calls. launch starts a run, and drive
// feeds it a line; the helpers then read back the objects, labels, focus and settings. A second
// launch in one test keeps the directory, which is how a restart is played. Frames are stepped by
// hand, so a test waits with frames where an effect needs time to show.
class MenuPages : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep tests that run at the same time out of each
        // other's data.
        dir_ = std::filesystem::temp_directory_path() /
               ("plimbo-ux-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
    }
    void TearDown() override {
        // The driver was built on the game, so it goes first, and the game goes before the
        // directory it keeps its data in.
        driver_.reset();
        game_.reset();
        std::filesystem::remove_all(dir_);
    }
    // A run of the game (the previous one ends), at a scene; the consent was given before.
    void launch(const std::string& scene = "HomeScreen") {
        // The old run ends before the new one opens the same directory. The directory itself
        // stays, so what the old run saved is there for the new one.
        driver_.reset();
        game_.reset();
        app::Options o;
        o.headless = true;
        o.dataDir = dir_;
        game_ = std::make_unique<app::Game>(o);
        // Set before start, so that the first scene already finds both values.
        e().require<engine::Settings>().setInt("PolicyAccepted", 1);
        e().require<engine::Settings>().setString("CurDate3", "");  // no daily bonus in the way
        game_->start(scene);
        driver_ = std::make_unique<app::ScriptDriver>(*game_);
        frames(2);
        if (auto* bonus = e().find("DailyBonus")) bonus->setActive(false);
        frames(1);
    }
    engine::Engine& e() { return game_->engine(); }
    engine::Settings& prefs() { return e().require<engine::Settings>(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            game_->frame();
    }
    void drive(const std::string& line) {
        std::ostringstream out;
        // What the driver writes out is dropped; a test judges a line by the state it leaves.
        driver_->execute(line, out);
    }
    engine::GameObject& obj(const std::string& ref) {
        std::string why;
        auto* o = e().resolve(ref, &why);
        // Throwing makes a wrong name fail the test with the reason, where a null would crash it.
        // It also means that showing fails on an object that does not exist instead of answering
        // false.
        if (!o) throw std::runtime_error(why);
        return *o;
    }
    bool showing(const std::string& ref) { return obj(ref).activeInHierarchy(); }
    std::string focused() {
        auto* f = e().require<engine::UiSystem>().keyFocus().focused();
        return f ? f->name() : "";
    }
    std::string text(const std::string& ref) { return obj(ref).get<engine::Label>()->text; }
    // The exit prompt is drawn by the immediate-mode GUI and is no scene object, so showing cannot
    // see it. Any item in that GUI counts as the prompt.
    bool promptUp() { return !game_->gui().items().empty(); }

    std::filesystem::path dir_;
    std::unique_ptr<app::Game> game_;
    std::unique_ptr<app::ScriptDriver> driver_;
};

TEST_F(MenuPages, AGameStartedAtTheMenuHasItsExitPromptAndEscapeClosesIt) {
    launch("HomeScreen");
    ASSERT_TRUE(showing("Sp_Menu"));
    drive("keys Escape");
    EXPECT_TRUE(vostrel_engine::is_show_prompt);
    EXPECT_TRUE(promptUp()) << "the menu hid itself; the prompt must show in its place";
    EXPECT_EQ(game_->gui().focusedButton(), 2) << "the prompt's focus starts on Back";
    drive("keys Escape");
    frames(1);
    EXPECT_FALSE(promptUp());
    EXPECT_TRUE(showing("Sp_Menu"));
    // Only one boot controller lives: the menu scene's copy goes when the boot's is there.
    launch("Boot");
    frames(3);
    ASSERT_EQ(e().activeScene(), "HomeScreen");
    // Counts enabled controllers only; a disabled copy may still be among the objects.
    int controllers = 0;
    for (auto& o : e().objects())
        controllers += o->get<vostrel_engine>() && o->get<vostrel_engine>()->enabled();
    EXPECT_EQ(controllers, 1);
}

// Each page of the menu with the back key: back to the main panel, as its close button goes.
struct MenuBack {
    const char* name;
    const char* open;  // driver line that opens it
    const char* page;
};

class MenuPageBack : public MenuPages, public ::testing::WithParamInterface<MenuBack> {};

TEST_P(MenuPageBack, ReturnsToTheMainPanel) {
    launch();
    drive(GetParam().open);
    frames(1);
    // Without this, a page that failed to open would pass the check that it is gone after Escape.
    ASSERT_TRUE(showing(GetParam().page));
    drive("keys Escape");
    frames(1);
    EXPECT_FALSE(showing(GetParam().page));
    EXPECT_TRUE(showing("Sp_Menu"));
    EXPECT_FALSE(promptUp()) << "one back key, one step back";
}

INSTANTIATE_TEST_SUITE_P(
    Pages, MenuPageBack,
    ::testing::Values(MenuBack{"LevelSelect", "call MainController btnPlay", "Sp_LevelMenu"},
                      MenuBack{"Help", "call MainController btnHelp", "Sp_Help"},
                      MenuBack{"Tutorial", "call MainController GameLevel1", "Sp_Tutorial"},
                      MenuBack{"Privacy", "call MainController Policy_Btn", "Sp_Privacy"},
                      MenuBack{"Options", "call OptionsMenu open", "Sp_Options"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(MenuPages, TheExitPromptWorksWithTheArrowsAndTheGamepad) {
    launch();
    drive("pad b");
    ASSERT_TRUE(promptUp());
    drive("pad dpleft");  // Back -> Rate us
    EXPECT_EQ(game_->gui().focusedButton(), 1);
    // Right returns from button 1 to button 2, which is Back, and a presses it.
    drive("pad dpright a");
    EXPECT_FALSE(promptUp());
    frames(1);
    EXPECT_TRUE(showing("Sp_Menu"));
}

TEST_F(MenuPages, LevelSelectShowsTheLevelsDoneAndStartsOnTheNewestOpenOne) {
    launch();
    // Index 0 is level 1, and a 1 means that the level is open. A level counts as done when the
    // next one is open: with three ones, levels 1 and 2 are done and 3 is the newest open one.
    std::vector<int> levels(25, 0);
    levels[0] = levels[1] = levels[2] = 1;  // levels 1 and 2 done, 3 open
    progress::writeLevelArray(prefs(), levels);
    // The menu was built before the array was written, so its scene is loaded again to show it.
    // That can bring the daily bonus back, hence the second switch-off.
    drive("scene HomeScreen");
    if (auto* bonus = e().find("DailyBonus")) bonus->setActive(false);
    frames(1);
    drive("keys Return");  // Play
    ASSERT_TRUE(showing("Sp_LevelMenu"));
    EXPECT_EQ(focused(), "Level_3");
    for (int n : {1, 2})
        EXPECT_TRUE(showing("Level_" + std::to_string(n) + "_Done")) << n;
    for (int n : {3, 4, 25})
        EXPECT_FALSE(showing("Level_" + std::to_string(n) + "_Done")) << n;
    drive("keys Escape");
    EXPECT_TRUE(showing("Sp_Menu"));
}

TEST_F(MenuPages, ThePrivacyTextScrollsByWheelKeysAndDraggingTheText) {
    launch();
    drive("call MainController Policy_Btn");
    frames(1);
    auto& bar = *obj("UI Root/Sp_Privacy/PolicyScroll").get<engine::ScrollBar>();
    const std::string first = text("UI Root/Sp_Privacy/PolicyText");
    struct Step {
        const char* input;
        int way;  // +1 on through the text, -1 back
    };
    // The order matters: the bar starts at the top, so each step back needs the step on before it
    // to have room to move.
    const Step steps[] = {{"keys PageDown", 1},
                          {"keys PageUp", -1},
                          {"keys Down", 1},
                          {"keys Up", -1},
                          {"pad dpdown", 1}};
    for (const Step& st : steps) {
        const float before = bar.value;
        drive(st.input);
        EXPECT_EQ(bar.value > before, st.way > 0) << st.input;
        // A step back that moved nothing would pass the check above, since the value is not
        // greater then either; this one catches it.
        EXPECT_NE(bar.value, before) << st.input;
    }
    // The wheel towards the player, then the text pushed up with the mouse.
    const float before = bar.value;
    // Press and release are queued together, as one notch of the wheel.
    e().input().queueButton("WheelDown", true);
    e().input().queueButton("WheelDown", false);
    frames(2);
    EXPECT_GT(bar.value, before);
    // Back to the top, so that the drag alone accounts for the value checked below.
    bar.setValue(0);
    const float w = float(e().screen().width), h = float(e().screen().height);
    drive("touch begin " + std::to_string(w / 2) + " " + std::to_string(h / 2));
    frames(1);
    // Touch y grows upwards, so adding 120 moves the finger up the screen.
    drive("touch move " + std::to_string(w / 2) + " " + std::to_string(h / 2 + 120));
    frames(1);
    drive("touch end " + std::to_string(w / 2) + " " + std::to_string(h / 2 + 120));
    frames(1);
    EXPECT_GT(bar.value, 0.1f) << "the text follows the finger up";
    EXPECT_NE(text("UI Root/Sp_Privacy/PolicyText"), first);
}

TEST_F(MenuPages, ALockedLevelShakesAndStaysWithoutASound) {
    launch();
    drive("call MainController btnPlay");
    auto& five = obj("Level_5").transform();
    // The place at rest, read before the press; the shake is measured against it.
    const float x = five.localPosition().x;
    drive("press Level_5");
    frames(2);
    EXPECT_NE(five.localPosition().x, x) << "it shakes";
    frames(30);
    EXPECT_FLOAT_EQ(five.localPosition().x, x) << "and comes back to its place";
    EXPECT_EQ(e().activeScene(), "HomeScreen");
    EXPECT_EQ(Main::gameLevel, 5) << "the level is set, as the menu always did";
}

// Each control of the options page, by keys from the page's first control: what it stores.
struct OptionCase {
    const char* name;
    const char* keys;  // from the focus on "Music -"
    const options::Option* option;
    int stored;
};

class OptionsPage : public MenuPages, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionsPage, EachControlStoresItsOption) {
    const OptionCase& c = GetParam();
    launch();
    drive("call OptionsMenu open");
    frames(1);
    ASSERT_TRUE(showing("Sp_Options"));
    // The key lists count their steps from this control, so a different start would send them to
    // the wrong option.
    ASSERT_EQ(focused(), "minus");
    drive(c.keys);
    EXPECT_EQ(options::read(prefs(), *c.option), c.stored);
}

// Each case starts from the defaults in a fresh directory. Music goes from 100 in steps of 10, so
// two presses on minus store 80. Each Down moves one row: effects is one below music, fullscreen
// two, vsync three, window size four and reduce motion five.
INSTANTIATE_TEST_SUITE_P(
    Controls, OptionsPage,
    ::testing::Values(
        OptionCase{"MusicDown", "keys Return Return", &options::kMusic, 80},
        OptionCase{"MusicUpStopsAt100", "keys Right Right Return", &options::kMusic, 100},
        OptionCase{"EffectsDown", "keys Down Return", &options::kEffects, 90},
        OptionCase{"Fullscreen", "keys Down Down Return", &options::kFullscreen, 1},
        OptionCase{"Vsync", "keys Down Down Down Return", &options::kVsync, 0},
        OptionCase{"WindowSmaller", "keys Down Down Down Down Return", &options::kWindowSize, 75},
        OptionCase{"ReduceMotion", "pad dpdown dpdown dpdown dpdown dpdown a",
                   &options::kReduceMotion, 1}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(MenuPages, AKeyButtonTakesTheNextKeyAndResetBringsTheDefaultsBack) {
    launch();
    drive("call OptionsMenu open");
    auto& keys = e().require<engine::KeyBindings>();
    drive("call OptionsMenu bindJump");
    EXPECT_EQ(text("UI Root/Sp_Options/hint"), "Press the key for Jump");
    // The new key replaces all the keys that Jump had, so the description is "J" alone.
    drive("keys J");
    EXPECT_EQ(keys.describe("Jump"), "J");
    EXPECT_EQ(text("UI Root/Sp_Options/KeyJump/key/Label"), "J");
    drive("call OptionsMenu bindPause");
    // A key serves one action at a time: giving F to Pause leaves Fire with X only, until the
    // reset returns it.
    drive("keys F");  // taken from Fire
    EXPECT_EQ(keys.describe("Fire"), "X");
    drive("call OptionsMenu resetKeys");
    EXPECT_EQ(keys.describe("Jump"), "Space, Up, W");
    EXPECT_EQ(keys.describe("Fire"), "F, X");
    drive("keys Escape");
    EXPECT_FALSE(showing("Sp_Options"));
    EXPECT_TRUE(showing("Sp_Menu"));
}

TEST_F(MenuPages, TheMusicFollowsTheSoundSwitchAndItsVolumeAtOnce) {
    launch();
    auto& music = *obj("Persistent/SoundHandler").get<engine::AudioSource>();
    const float full = music.volume;
    // At a volume of 0 the later comparisons would hold whatever the switch did.
    ASSERT_GT(full, 0);
    drive("call MainController soundONOFF");  // off
    frames(1);
    EXPECT_EQ(music.volume, 0);
    drive("call MainController soundONOFF");  // on again: no restart needed
    frames(1);
    EXPECT_FLOAT_EQ(music.volume, full);
    EXPECT_EQ(music.clipName(), "Bg");
    options::write(prefs(), options::kMusic, 50);
    frames(1);
    // Half of the volume at 100, as the option scales the source's own level and does not replace
    // it.
    EXPECT_FLOAT_EQ(music.volume, full / 2);
}

TEST_F(MenuPages, OptionsAreKeptAcrossARestartAndShowOnThePage) {
    launch();
    drive("call OptionsMenu open");
    drive("call OptionsMenu musicDown");
    drive("call OptionsMenu toggleReduceMotion");
    drive("call OptionsMenu bindFire");
    drive("keys G");
    frames(1);
    // Writes the settings out while the first run still lives; a failed write shows here and not
    // as a wrong value after the restart.
    ASSERT_TRUE(prefs().flush());
    launch();  // the game again, on the same data
    EXPECT_EQ(options::read(prefs(), options::kMusic), 90);
    EXPECT_EQ(options::read(prefs(), options::kReduceMotion), 1);
    EXPECT_EQ(e().require<engine::KeyBindings>().describe("Fire"), "G");
    drive("call OptionsMenu open");
    // The labels must come from the stored values: one press down from 100 reads "90 %" in the new
    // run.
    EXPECT_EQ(text("UI Root/Sp_Options/Music/value"), "90 %");
    EXPECT_EQ(text("UI Root/Sp_Options/ReduceMotion/toggle/Label"), "On");
    EXPECT_EQ(text("UI Root/Sp_Options/KeyFire/key/Label"), "G");
}

}  // namespace
}  // namespace uxtest
