// The boot scene on the real data: consent, splash, sign-in, the sound step and the exit prompt
// that the menu raises.
#include <algorithm>

#include "frontend/vostrel_engine.h"
#include "menu_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/host/attach.h"
#include "platform/host/desktop_activity.h"
#include "platform/host/local_game_service.h"
#include "platform/settings/int_array.h"
#include "platform/ui/gui.h"

namespace {
using menutest::MenuGame;
using json = nlohmann::json;

using BootTest = MenuGame;

// Both launches share one set of stored settings, so the acceptance saved in the first run is what
// lets the second one skip the panel.
TEST_F(BootTest, FirstLaunchWaitsForConsentThenLaterLaunchesGoStraightToTheMenu) {
    launch();
    // The default of -1 tells a key stored as 0 from one that is missing; the other checks with -1
    // below rely on the same trick.
    EXPECT_EQ(prefs().getInt("PolicyAccepted", -1), 0);  // written at creation
    frames(1);
    EXPECT_TRUE(shown("PrivacyPolicy"));
    // Two seconds at 1/60 s a frame, well past the splash's half second, so only the unanswered
    // consent can be holding the Boot scene.
    frames(120);
    EXPECT_EQ(eng().activeScene(), "Boot");
    EXPECT_EQ(prefs().getInt("PolicyAccepted", -1), 0);

    press("Privacy_Accept_Btn");
    EXPECT_EQ(prefs().getInt("PolicyAccepted"), 1);
    EXPECT_FALSE(shown("PrivacyPolicy"));
    frames(2);
    EXPECT_EQ(eng().activeScene(), "HomeScreen");
    // What the first visit of the menu and the coin holder set up.
    EXPECT_EQ(prefs().getInt("muzic", -1), 1);
    // One entry per level, 1 for open and 0 for locked: a fresh install has level 1 open and the
    // other 24 locked.
    EXPECT_EQ(engine::getIntArray(prefs(), "LevelArray"),
              std::vector<int>(
                  {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(prefs().getInt("Total_Coins", -1), 0);
    EXPECT_EQ(prefs().getInt("Total_Hearts", -1), 0);
    // The boot object and the persistent holders came along; the consent panel did not.
    EXPECT_NE(eng().find("vostrel_engine"), nullptr);
    EXPECT_NE(eng().find("CoinHolder"), nullptr);
    EXPECT_EQ(eng().find("PrivacyPolicy"), nullptr);
    // The boot object outlives the panel it points to, so its reference has to read as null once
    // the panel is gone.
    EXPECT_EQ(eng().find("vostrel_engine")->get<vostrel_engine>()->PrivacyPolicy_Prompt, nullptr);

    launch();
    EXPECT_FALSE(shown("PrivacyPolicy"));
    frames(1);
    EXPECT_EQ(eng().activeScene(), "HomeScreen");
}

TEST_F(BootTest, TheHostHearsOfTheBuildAndTheAppIdBeforeAnythingElse) {
    launch();
    frames(1);
    auto ops = hostOps();
    // The ad engine talks to the host for its own interstitial and banner in between.
    std::erase_if(
        ops, [](const std::string& op) { return op == "IntializeIntertital" || op == "hideAds"; });
    // ASSERT rather than EXPECT, because the indexing below would run past the end of a shorter
    // list.
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[0], "setBuildForGplay");
    EXPECT_EQ(ops[1], "set_AppId");
    EXPECT_EQ(ops[2], "isLogin");
    EXPECT_EQ(calls("setBuildForGplay")[0]["args"], json::array({"1"}));
    EXPECT_EQ(calls("set_AppId")[0]["args"], json::array({"1116"}));
    EXPECT_EQ(vostrel_engine::AppID, "1116");
    EXPECT_EQ(vostrel_engine::ads_skin, "New GUISkin");
}

TEST_F(BootTest, TheAppIdComesFromTheSettings) {
    launch({"app.id=2040"});
    frames(1);
    EXPECT_EQ(calls("set_AppId")[0]["args"], json::array({"2040"}));
}

TEST_F(BootTest, TheSplashGoesHalfASecondAfterBootWithOrWithoutTheConsentPanel) {
    // The order matters: an acceptance stored by the true round would carry over into a false
    // round that came after it.
    for (bool accepted : {false, true}) {
        launch();
        if (accepted) prefs().setInt("PolicyAccepted", 1);
        frames(1);  // start, at 1/60 s
        // Counting starts after the frame that ran start. 29 frames later the splash must still be
        // up, and the 30th makes 30/60 = 0.5 s.
        const int64_t started = eng().frame();
        frames(29);
        EXPECT_TRUE(calls("hideSplashView").empty()) << "accepted " << accepted;
        frames(1);
        ASSERT_EQ(calls("hideSplashView").size(), 1u) << "accepted " << accepted;
        EXPECT_EQ(calls("hideSplashView")[0]["frame"], started + 30);
        EXPECT_FALSE(eng().service<engine::DesktopActivity>()->screen().splashVisible);
        EXPECT_EQ(eng().activeScene(), accepted ? "HomeScreen" : "Boot");
    }
}

TEST_F(BootTest, ASignedOutPlayerIsSentToSignInAtEveryLaunch) {
    launch();
    frames(1);
    EXPECT_EQ(calls("onSignInButtonClicked").size(), 1u);  // the desktop service signs in at once
    launch();
    frames(1);
    // The call record begins anew at each launch, so these counts belong to the second launch
    // alone. The sign-in itself lasts from one launch to the next, so the boot asks but has
    // nothing to do.
    EXPECT_EQ(calls("isLogin").size(), 1u);
    EXPECT_TRUE(calls("onSignInButtonClicked").empty());
    eng().service<engine::DesktopActivity>()->gameService().signOut();
    launch();
    frames(1);
    EXPECT_EQ(calls("onSignInButtonClicked").size(), 1u);
}

TEST_F(BootTest, AFailingHostStopsTheBootStepThatCalledIt) {
    // launch() runs no frame, so the controller's start is still to come when the host is swapped
    // below.
    launch();
    // Attaching again without a running activity: every host call throws.
    engine::attachHost(eng(), dir, engine::HostContext::Unset);
    // With the policy accepted, consent can't be what keeps the game in Boot; only the failed host
    // call is left to explain it.
    prefs().setInt("PolicyAccepted", 1);
    engine::log::Capture log;
    // A full second, twice the splash delay, so a splash routine that had been started would have
    // shown up in the calls.
    frames(60);
    // set_AppId failed: no splash routine, no consent check, no sign-in.
    EXPECT_EQ(eng().activeScene(), "Boot");
    EXPECT_TRUE(calls("hideSplashView").empty());
    EXPECT_TRUE(calls("isLogin").empty());
    // One report over 60 frames: the failed start is not tried again.
    EXPECT_EQ(log.count("vostrel_engine.start"), 1) << log.text();
    // The controller stays on: its sound step still runs.
    prefs().setInt("muzic", 0);
    frames(1);
    EXPECT_EQ(eng().find("vostrel_engine")->get<engine::AudioSource>()->volume, 0);
    EXPECT_EQ(vostrel_engine::_CheckSound, 0);
}

TEST_F(BootTest, AFailingHostAtTheMenusStartLeavesTheMenuWhole) {
    launch();
    prefs().setInt("PolicyAccepted", 1);
    frames(1);
    // The swap has to fall between these two frames. The first runs the boot, which still needs a
    // working host, and the second runs the menu's start, which is the one meant to fail.
    engine::attachHost(eng(), dir, engine::HostContext::NoActivity);
    engine::log::Capture log;
    frames(1);
    ASSERT_EQ(eng().activeScene(), "HomeScreen");
    EXPECT_EQ(log.count("Main.start"), 1) << log.text();
    // The level display and the Back key both still work, so the failure cost the menu its host
    // call and not the rest of its setup.
    EXPECT_EQ(spriteOf("Level_1"), "level_1");
    back();
    EXPECT_TRUE(vostrel_engine::is_show_prompt);
}

TEST_F(BootTest, TheBootObjectsVolumeFollowsTheSoundSettingInEveryScene) {
    launchToMenu();
    // The boot object came along into the menu, so this pointer stays good over all the frames
    // below.
    auto* audio = eng().find("vostrel_engine")->get<engine::AudioSource>();
    ASSERT_NE(audio, nullptr);
    prefs().setInt("muzic", 0);
    frames(1);
    EXPECT_EQ(audio->volume, 0);
    EXPECT_EQ(vostrel_engine::_CheckSound, 0);
    prefs().setInt("muzic", 7);  // anything but 0 is on
    frames(1);
    EXPECT_EQ(audio->volume, 1);
    EXPECT_EQ(vostrel_engine::_CheckSound, 1);
    prefs().deleteKey("muzic");  // missing: left as it is
    // Set by hand to the opposite of the 1 left by the last step. A controller that took a missing
    // key for "on" would turn it back to 1.
    vostrel_engine::_CheckSound = 0;
    frames(1);
    EXPECT_EQ(vostrel_engine::_CheckSound, 0);
}

// --- The exit prompt ----------------------------------------------------------------------

class PromptTest : public MenuGame {
  protected:
    static constexpr int kW = 1280, kH = 720;
    // Brings every prompt test to the same state: menu loaded, a fixed screen size and known
    // texture sizes, so the layout can be worked out in numbers without reading image files.
    void openMenu(std::vector<std::string> sets = {}) {
        launchToMenu(std::move(sets));
        eng().screen().width = kW;
        eng().screen().height = kH;
        game->gui().setTextureSizes([](const std::string& name) -> engine::Vec2 {
            // This name also starts with "prompt_", so it must be tested before the prefix rule,
            // which would make it 256 x 96.
            if (name == "prompt_exit_text") return {512, 96};
            // rfind with position 0 is a starts-with test. "prompt_exit" gets 256 x 96, while the
            // two backdrops fall through to 64 x 64.
            if (name.rfind("prompt_", 0) == 0 && name != "prompt_bg" && name != "prompt_game_bg")
                return {256, 96};
            return {64, 64};
        });
        press("btn_bonus_ok");  // the first visit's daily bonus is out of the way
        frames(1);
    }
    // Null when the texture was not drawn. The pointer leads into the GUI's own list, so use it
    // before running another frame.
    const engine::Gui::Item* item(const std::string& texture) {
        for (auto& i : game->gui().items())
            if (i.texture == texture) return &i;
        return nullptr;
    }
    // The invisible button drawn right after a face.
    engine::Rect buttonOver(const std::string& face) {
        auto& items = game->gui().items();
        // i + 1 < size() also holds for an empty list, where size() - 1 would wrap round to a huge
        // number.
        for (size_t i = 0; i + 1 < items.size(); ++i)
            if (items[i].texture == face && items[i + 1].kind == engine::Gui::Item::Kind::Button)
                return items[i + 1].rect;
        // ADD_FAILURE fails the test but lets it go on, so the caller still gets a rect, an empty
        // one.
        ADD_FAILURE() << "no button over " << face;
        return {};
    }
    void tapGui(const engine::Rect& r) {
        // GUI rects count y from the top. A button centred at y = 600 on the 720 high screen is
        // touched at 720 - 600 = 120. The sum uses kH, so it only holds while the screen keeps the
        // height set in openMenu().
        engine::Vec2 c{r.x + r.width / 2, float(kH) - (r.y + r.height / 2)};  // touches are y-up
        // Press and release go into separate frames, so the GUI sees the button held down before
        // it is let go.
        eng().input().queueTouch(0, engine::TouchPhase::Began, c);
        frames(1);
        eng().input().queueTouch(0, engine::TouchPhase::Ended, c);
        frames(1);
    }
    // The games button changes its face over time; this gives the one drawn in the last frame, or
    // "" when the prompt is not up.
    std::string gamesFace() {
        for (const char* f : {"prompt_download_games", "prompt_more_games"})
            if (item(f)) return f;
        return "";
    }
};

TEST_F(PromptTest, BackOnTheMainPanelRaisesThePromptAndBackAgainIsItsBackButton) {
    openMenu();
    EXPECT_EQ(item("prompt_game_bg"), nullptr);
    back();
    EXPECT_TRUE(vostrel_engine::is_show_prompt);
    EXPECT_FALSE(shown("Sp_Menu"));
    ASSERT_NE(item("prompt_game_bg"), nullptr);
    back();
    EXPECT_FALSE(vostrel_engine::is_show_prompt);
    // Closing the prompt clears its flag at once, but the panel is only looked at after one more
    // frame, which gives the menu its turn to bring it back.
    frames(1);
    EXPECT_TRUE(shown("Sp_Menu"));
    EXPECT_FALSE(shown("Sp_LevelMenu"));
    EXPECT_EQ(eng().activeScene(), "HomeScreen");
}

// The reference frame of 800 x 480 goes whole into the backdrop's card, its two sides scaled
// alike, so the buttons keep their places and proportions at every screen shape.
TEST_F(PromptTest, TheLayoutFollowsTheReferenceFrame) {
    openMenu();
    // Three shapes, 16:9, a very wide one and 4:3, so that both the width and the height get to be
    // the tighter side.
    for (auto [w, h] : {std::pair{kW, kH}, {2560, 1080}, {640, 480}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        eng().screen().width = w;
        eng().screen().height = h;
        back();
        const auto* bg = item("prompt_game_bg");
        ASSERT_NE(bg, nullptr);
        EXPECT_EQ(bg->rect, (engine::Rect{0, 0, float(w), float(h)}));
        const auto* layer = item("prompt_bg");
        ASSERT_NE(layer, nullptr);
        EXPECT_NEAR(layer->tint.a, 50.0f / 255, 1e-6);
        const auto* title = item("prompt_exit_text");
        ASSERT_NE(title, nullptr);
        // The layer above is drawn at alpha 50/255, about 0.2; that tint must not carry over to
        // what is drawn on top of it.
        EXPECT_NEAR(title->tint.a, 1, 1e-6);
        // Exit: 256 x 96, 15 % larger, at (5, 255); one scale s for everything.
        engine::Rect exit = buttonOver("prompt_exit");
        // Works the scale back from a drawn button. Its reference width is 1.15 * 256 = 294.4, so
        // a width of 147.2 on screen would mean s = 0.5.
        const float s = exit.width / (1.15f * 256);
        EXPECT_NEAR(exit.height, 1.15f * 96 * s, 1e-3);
        EXPECT_NEAR(title->rect.width, 512 * s, 1e-3);
        // Positions are compared as distances from the Exit button, which leaves out where the
        // card sits on the screen. Title at 180 and Exit at 5 must be 175 * s apart.
        EXPECT_NEAR(title->rect.x - exit.x, (180 - 5) * s, 1e-3);
        EXPECT_NEAR(exit.y - title->rect.y, (255 - 20) * s, 1e-3);
        EXPECT_NEAR(buttonOver("prompt_rateus").x - exit.x, (300 - 5) * s, 1e-3);
        EXPECT_NEAR(buttonOver("prompt_back").x - exit.x, (640 - 5) * s, 1e-3);
        EXPECT_NEAR(buttonOver("prompt_back").y - exit.y, (260 - 255) * s, 1e-3);
        EXPECT_NEAR(buttonOver("prompt_download_games").y - exit.y, (360 - 255) * s, 1e-3);
        // The frame's corners lie inside the screen.
        EXPECT_GE(exit.x - 5 * s, 0);
        // exit.y - 255 * s is the top of the reference frame, and 480 * s further down is its
        // bottom edge. The next line does the same for the right edge with 5 and 800.
        EXPECT_LE(exit.y - 255 * s + 480 * s, float(h));
        EXPECT_LE(exit.x - 5 * s + 800 * s, float(w));
        // The faces are drawn as items of their own and the buttons over them carry neither
        // picture nor text, which is why buttonOver() has to go by the drawing order.
        for (auto& i : game->gui().items())
            if (i.kind == engine::Gui::Item::Kind::Button) {
                EXPECT_TRUE(i.texture.empty());
                EXPECT_TRUE(i.caption.empty());
            }
        back();  // the prompt's Back, for the next size
        frames(1);
    }
}

TEST_F(PromptTest, BackOnThePromptReturnsToTheMainPanel) {
    openMenu();
    back();
    tapGui(buttonOver("prompt_back"));
    EXPECT_FALSE(vostrel_engine::is_show_prompt);
    frames(1);
    EXPECT_FALSE(vostrel_engine::is_active_menu);  // the menu took it
    EXPECT_TRUE(shown("Sp_Menu"));
    EXPECT_EQ(item("prompt_game_bg"), nullptr);
    EXPECT_FALSE(eng().quitRequested());
}

TEST_F(PromptTest, ExitEndsTheGame) {
    openMenu();
    back();
    tapGui(buttonOver("prompt_exit"));
    // The tap lasts two frames, yet the host must be asked to exit just once.
    EXPECT_EQ(calls("exit_Activity").size(), 1u);
    EXPECT_TRUE(eng().quitRequested());
    EXPECT_FALSE(vostrel_engine::is_show_prompt);
}

TEST_F(PromptTest, TheStoreButtonsAskForTheConfiguredPages) {
    openMenu(
        {"url.appStorePage=https://store.example/plimbo", "url.developerPage=javascript:evil()"});
    back();
    tapGui(buttonOver("prompt_rateus"));
    ASSERT_EQ(calls("open", "browser").size(), 1u);
    EXPECT_EQ(calls("open", "browser")[0]["args"], json::array({"https://store.example/plimbo"}));
    // The capture starts after the accepted page was opened, so the count below belongs to the
    // refused address alone.
    engine::log::Capture log;
    // Either face may be showing by now; the button under it is the same, so the test takes
    // whichever is drawn.
    tapGui(buttonOver(gamesFace()));
    EXPECT_EQ(calls("open", "browser").size(), 1u);  // refused
    EXPECT_EQ(log.count("url.developerPage"), 1) << log.text();
    EXPECT_TRUE(vostrel_engine::is_show_prompt);  // neither button closes the prompt
}

TEST_F(PromptTest, TheGamesFaceSwapsEvery30Then22FramesOnlyWhileThePromptIsUp) {
    openMenu();
    // The flag is set directly because back() runs frames of its own, which would move the counter
    // before watch() starts sampling.
    vostrel_engine::is_show_prompt = true;
    std::vector<std::pair<std::string, int>> runs;
    // Records the faces as runs: a frame with the same face lengthens the last run, and a new face
    // starts another with length 1.
    auto watch = [&](int n) {
        for (int i = 0; i < n; ++i) {
            frames(1);
            std::string f = gamesFace();
            if (runs.empty() || runs.back().first != f)
                runs.push_back({f, 1});
            else
                ++runs.back().second;
        }
    };
    watch(10);
    vostrel_engine::is_show_prompt = false;
    frames(50);  // the counter waits
    vostrel_engine::is_show_prompt = true;
    // The first 20 of these frames finish the run of 30 that had reached 10 before the pause; then
    // come 22, 29, 22 and 1, which makes 94.
    watch(94);
    using R = std::pair<std::string, int>;
    // The opening face lasts 30 frames the first time and 29 when it returns, so later rounds take
    // 51 frames and not 52.
    EXPECT_EQ(runs, (std::vector<R>{{"prompt_download_games", 30},
                                    {"prompt_more_games", 22},
                                    {"prompt_download_games", 29},
                                    {"prompt_more_games", 22},
                                    {"prompt_download_games", 1}}));
}

}  // namespace
