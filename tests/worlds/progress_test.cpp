// How a run ends in the four worlds: death with and without a new best score (the submission
// panel and the replay page), continuing for two hearts, reaching the goal (the unlock), and
// where each button of the pages leads.

#include "state/progress.h"
#include "frontend/Main.h"
#include "frontend/SoundHandler.h"
#include "frontend/store.h"
#include "platform/core/registry.h"
#include "platform/core/statics.h"
#include "platform/settings/settings.h"
#include "support/world_fixture.h"

namespace worldtest {
namespace {

using W = WorldId;
using RC = runner::RunnerCore;

// Offers two ways to die, because the worlds bring up their pages at different times after a fall
// and after an obstacle, and one word for the pages on screen, so that a whole table of cases can
// be compared as strings.
class Progress : public WorldTest {
  protected:
    // At -13.5 the character is below the fall line of -13, so it makes no difference whether a
    // world counts the line itself as fallen. One frame is run because the fall is noticed in the
    // frame step.
    void dieByFalling() {
        runOnFloor();
        place("character", 1500, -13.5f);
        frames(1);
        ASSERT_NE(rc().gamestate, RC::PLAY) << "the fall did not kill";
    }
    // Needs the "killer" that launchWithKiller puts in the scene. The contact is handled inside
    // touch and no frame follows, so a caller can look at the pages exactly as the death leaves
    // them.
    void dieOnObstacle() {
        play();
        giveFlags(engine::CollisionFlags::Below);
        touch(obj("killer"));
        ASSERT_NE(rc().gamestate, RC::PLAY) << "the obstacle did not kill";
    }
    void launchWithKiller(W w, int level = 0) {
        wscene = worldScene(w);
        wscene["objects"].push_back(obstacle("killer", "obst2", {600, 50, 0}, {152, 1, 194}, {}));
        launchWorld(w, level);
        // The submission panel calls back the world the current level names.
        if (level == 0) Main::gameLevel = worldInfo(w).firstLevel;
    }
    // Panel and replay page, as "panel+replay", "panel", "replay" or "none".
    std::string pages() {
        // Looks at both pages together, so a case also fails when a page it does not expect is up.
        bool p = showing("Panel - SubmitBoard"), r = showing("replayPage");
        return p && r ? "panel+replay" : p ? "panel" : r ? "replay" : "none";
    }
};

struct DeathCase {
    W world;
    bool fall;     // else an obstacle
    bool newBest;  // the coins beat the stored best
    const char* atOnce;
    const char* after1_5s;
    // Also decides whether the closing step is run at all, so it must be null in each case where
    // the panel does not come.
    const char* afterClosingThePanel;  // null: no panel to close
};

class DeathPages : public Progress, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathPages, PanelAndReplayPageAtOnceAfterTheGameOverWaitAndAfterClosingThePanel) {
    const DeathCase& c = GetParam();
    launchWithKiller(c.world);
    // The best score must be stored before the death, which compares the coins with it. The 10
    // coins lose against 100; without this line they count as a new best and are stored, as the
    // check of Old_Score shows.
    if (!c.newBest) drive("setting Old_Score 100");
    store::coin = 10;
    if (c.fall)
        dieByFalling();
    else
        dieOnObstacle();
    EXPECT_EQ(rc().gamestate, RC::PAUSE);
    EXPECT_EQ(storedInt("Old_Score"), c.newBest ? 10 : 100);
    EXPECT_EQ(pages(), c.atOnce) << "at once";
    // The tests run at 60 frames a second, so 95 frames are about 1.58 s, just past the 1.5 s
    // wait.
    frames(95);
    EXPECT_EQ(pages(), c.after1_5s) << "1.5 s later";
    EXPECT_FALSE(showing("btn_Pause"));
    EXPECT_FALSE(showing("btn_fire"));
    // Time has already passed the wait here, so closing the panel must leave the replay page up,
    // or bring it up where the panel held it back, as after a fall in the night world.
    if (c.afterClosingThePanel) {
        ASSERT_TRUE(showing("Panel - SubmitBoard"));
        drive("press \"UI Root/Panel - SubmitBoard/CloseButton\"");
        EXPECT_EQ(pages(), c.afterClosingThePanel) << "after closing the panel";
        EXPECT_EQ(rc().gamestate, RC::PAUSE);
    }
}

// World, kind of death and new best are the three things that vary, so the name is unique for
// every row.
std::string deathName(const ::testing::TestParamInfo<DeathCase>& i) {
    return std::string(worldInfo(i.param.world).label) + (i.param.fall ? "Fall" : "Obstacle") +
           (i.param.newBest ? "NewBest" : "NoNewBest");
}

// Four rows for each of four worlds, every mix of fall or obstacle with new best or not. The snow
// world never shows the panel. After an obstacle without a new best, snow and rain wait before the
// replay page, while night and beach show it at once.
INSTANTIATE_TEST_SUITE_P(
    Worlds, DeathPages,
    ::testing::Values(DeathCase{W::Snow, true, true, "replay", "replay", nullptr},
                      DeathCase{W::Snow, false, true, "none", "replay", nullptr},
                      DeathCase{W::Snow, true, false, "replay", "replay", nullptr},
                      DeathCase{W::Snow, false, false, "none", "replay", nullptr},
                      DeathCase{W::Rain, true, true, "panel+replay", "panel+replay", "replay"},
                      DeathCase{W::Rain, false, true, "panel", "panel+replay", "replay"},
                      DeathCase{W::Rain, true, false, "replay", "replay", nullptr},
                      DeathCase{W::Rain, false, false, "none", "replay", nullptr},
                      DeathCase{W::Night, true, true, "panel", "panel", "replay"},
                      DeathCase{W::Night, false, true, "panel", "panel+replay", "replay"},
                      DeathCase{W::Night, true, false, "replay", "replay", nullptr},
                      DeathCase{W::Night, false, false, "replay", "replay", nullptr},
                      DeathCase{W::Beach, true, true, "panel+replay", "panel+replay", "replay"},
                      DeathCase{W::Beach, false, true, "panel", "panel+replay", "replay"},
                      DeathCase{W::Beach, true, false, "replay", "replay", nullptr},
                      DeathCase{W::Beach, false, false, "replay", "replay", nullptr}),
    deathName);

// Closing the panel before the game-over wait is up.
struct EarlyCloseCase {
    W world;
    const char* afterClosing;
};

class EarlyClose : public Progress, public ::testing::WithParamInterface<EarlyCloseCase> {};

// Covers the moment DeathPages skips: the panel is closed while the game-over wait still runs. In
// the rain world this leaves no page until the wait ends; in the night and beach worlds closing
// brings the replay page itself, and the wait must not disturb it.
TEST_P(EarlyClose, ClosingThePanelAtOnceAfterAnObstacleDeath) {
    launchWithKiller(GetParam().world);
    store::coin = 10;
    dieOnObstacle();
    // The panel has to be alone at first, or the page seen after closing would prove nothing. The
    // snow world has no panel and so no row in this table.
    ASSERT_EQ(pages(), "panel");
    drive("press \"UI Root/Panel - SubmitBoard/CloseButton\"");
    EXPECT_EQ(pages(), GetParam().afterClosing);
    frames(95);
    EXPECT_EQ(pages(), "replay") << "the game-over wait still brings the replay page";
}

INSTANTIATE_TEST_SUITE_P(Worlds, EarlyClose,
                         ::testing::Values(EarlyCloseCase{W::Rain, "none"},
                                           EarlyCloseCase{W::Night, "replay"},
                                           EarlyCloseCase{W::Beach, "replay"}),
                         [](const auto& i) { return std::string(worldInfo(i.param.world).label); });

class Continue : public Progress, public ::testing::WithParamInterface<W> {};

TEST_P(Continue, TwoHeartsLiftTheCharacterByTheWorldsLift) {
    launchWithKiller(GetParam());
    // A best score the run cannot beat keeps the submission panel from coming up with the replay
    // page.
    drive("setting Old_Score 100");
    // Exactly the price of a continue, so the 0 checked afterwards shows that both hearts were
    // taken.
    store::heart = 2;
    dieOnObstacle();
    // In the snow and rain worlds the replay page, and with it the continue button, comes only
    // after the wait.
    frames(95);
    ASSERT_TRUE(showing("replayPage"));
    const engine::Vec3 before = character().transform().localPosition();
    drive("press \"UI Root/replayPage/btn_continue\"");
    const engine::Vec3 after = character().transform().localPosition();
    // The lift is relative to where the character died and is read from the world's own
    // definition, so changing it there needs no change here. x must stay, so that a continue
    // neither gains nor loses ground.
    EXPECT_FLOAT_EQ(after.y, before.y + rc().def().continueLift);
    EXPECT_FLOAT_EQ(after.x, before.x);
    EXPECT_EQ(after.z, 0);
    EXPECT_EQ(store::heart, 0);
    EXPECT_TRUE(showing("tapToRunPage"));
    EXPECT_FALSE(showing("replayPage"));
    // Paying does not resume the run: time stands still and the state stays PAUSE while the
    // tap-to-run page is up.
    EXPECT_EQ(e().timeScale(), 0);
    EXPECT_EQ(rc().gamestate, RC::PAUSE);
}

INSTANTIATE_TEST_SUITE_P(Worlds, Continue, ::testing::ValuesIn(allWorlds()), worldName);

// The goal: the next level opens at once, before any button of the next-level page.
struct GoalCase {
    W world;
    int level;
    // False only for level 25, which has no level after it to open.
    bool unlocks;
    bool nextButton;  // the next-level page keeps its next button
};

class Goal : public Progress, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(Goal, OpensTheNextLevelAtOnceAndShowsTheNextLevelPage) {
    const GoalCase& c = GetParam();
    launchWorld(c.world, c.level);
    // Stored progress: levels 1 to the current one open.
    std::vector<int> open = progress::freshLevelArray();
    // The array counts from 0, so entry k stands for level k + 1. For level 5 entries 0 to 4 are
    // set, and reaching the goal must then set entry 5, which is level 6.
    for (int k = 0; k < c.level; ++k)
        open[size_t(k)] = 1;
    // Progress is held twice, in the settings and in Main::LevelArray. Both start from the same
    // table because both are compared with the same expected one at the end.
    progress::writeLevelArray(e().require<engine::Settings>(), open);
    Main::LevelArray = open;
    rc().tapToRun();
    // Gun power and the fire button are switched on first, so that finding the button hidden at
    // the goal shows the goal hid it.
    rc().gunPower = true;
    obj("btn_fire").setActive(true);
    SoundHandler::isLevelCompleted = false;
    giveFlags(engine::CollisionFlags::Below);
    touch(obj("snow_home"));
    EXPECT_EQ(rc().gamestate, RC::PAUSE);
    EXPECT_EQ(e().timeScale(), 1) << "the goal leaves time running";
    EXPECT_TRUE(showing("nextLevelPage"));
    EXPECT_FALSE(showing("btn_Pause"));
    EXPECT_FALSE(showing("btn_fire"));
    EXPECT_TRUE(SoundHandler::isLevelCompleted);
    // activeSelf reads the button's own switch, whatever its page does, so it tells whether the
    // goal took the button away.
    EXPECT_EQ(obj("UI Root/nextLevelPage/btn_nextLevel").activeSelf(), c.nextButton)
        << "the next button";
    std::vector<int> want = open;
    // The index is the current level's number because the next level's entry sits there. It is
    // skipped for level 25, where the table has to stay as it was.
    if (c.unlocks) want[size_t(c.level)] = 1;
    EXPECT_EQ(storedLevels(), want)
        << (c.unlocks ? "the next level opens and is stored at the goal"
                      : "the goal of the last level leaves the stored table alone");
    EXPECT_EQ(Main::LevelArray, want);
}

// Levels 5, 10 and 20 are the last of their worlds, so their goals open the first level of the
// next world; the others stay within their own.
INSTANTIATE_TEST_SUITE_P(
    Worlds, Goal,
    ::testing::Values(GoalCase{W::Snow, 1, true, true}, GoalCase{W::Snow, 5, true, true},
                      GoalCase{W::Rain, 8, true, true}, GoalCase{W::Rain, 10, true, true},
                      GoalCase{W::Night, 16, true, true}, GoalCase{W::Night, 20, true, true},
                      GoalCase{W::Beach, 21, true, true}, GoalCase{W::Beach, 24, true, true},
                      GoalCase{W::Beach, 25, false, false}),
    [](const auto& i) {
        return std::string(worldInfo(i.param.world).label) + std::to_string(i.param.level);
    });

// Where the pages' buttons lead.
struct RouteCase {
    W world;
    int level;
    const char* op;
    const char* scene;  // null: nothing is loaded
    int levelAfter;
    // Read before the next frame, while the scene that handled the button is still the active one.
    int stateRightAfter;
};

class Route : public Progress, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(Route, LoadsTheSceneWithTheLevelAndTouchesNoUnlock) {
    const RouteCase& c = GetParam();
    // Gives the other world scenes something small to load, so a route out of this world can be
    // followed without building the real one.
    writeStandIns(c.world);
    launchWorld(c.world, c.level);
    // A reload ends in a scene of the same name, so the name alone cannot show it. A new character
    // id can, and for a route that loads nothing the id must stay the same.
    const uint64_t before = character().id();
    SoundHandler::isButtonClick = false;
    // Made a std::string so that the comparisons below are by text; two const char* would compare
    // addresses.
    const std::string op = c.op;
    if (op == "nextLevel") rc().nextLevel();
    if (op == "resume") rc().resume();
    if (op == "mainMenu") rc().mainMenu();
    if (op == "mainMenu2") rc().mainMenu2();
    EXPECT_TRUE(SoundHandler::isButtonClick);
    EXPECT_EQ(rc().gamestate, c.stateRightAfter);
    // The level changes at once, the scene only with the following frame. After level 25 the
    // number still goes to 26 although no scene is loaded.
    EXPECT_EQ(Main::gameLevel, c.levelAfter);
    frames(1);
    if (c.scene) {
        EXPECT_EQ(e().activeScene(), c.scene);
        if (e().activeScene() == worldInfo(c.world).scene) {
            EXPECT_NE(character().id(), before) << "the scene is loaded again";
        }
    } else {
        EXPECT_EQ(e().activeScene(), worldInfo(c.world).scene);
        EXPECT_EQ(character().id(), before) << "no scene is loaded";
    }
    // This test stores no progress beforehand, so an empty table means that the button wrote none;
    // opening levels is the goal's work, as the Goal test shows.
    EXPECT_TRUE(storedLevels().empty()) << "leaving by " << op << " unlocks nothing";
}

constexpr int P = RC::PAUSE, O = RC::OVER;
// The level picks the scene: 1 to 5 are in 3rdScene, 6 to 10 in 2ndScene, from 11 in 1stScene, 16
// to 20 in 4thScene and 21 to 25 in 5thScene. The night and beach worlds have no mainMenu2 row
// because they do not offer that handler. Only resume leaves the state at OVER.
INSTANTIATE_TEST_SUITE_P(Pages, Route,
                         ::testing::Values(RouteCase{W::Snow, 1, "nextLevel", "3rdScene", 2, P},
                                           RouteCase{W::Snow, 4, "nextLevel", "3rdScene", 5, P},
                                           RouteCase{W::Snow, 5, "nextLevel", "2ndScene", 6, P},
                                           RouteCase{W::Snow, 3, "resume", "3rdScene", 3, O},
                                           RouteCase{W::Snow, 3, "mainMenu", "HomeScreen", 3, P},
                                           RouteCase{W::Snow, 3, "mainMenu2", "HomeScreen", 3, P},
                                           RouteCase{W::Rain, 6, "nextLevel", "2ndScene", 7, P},
                                           RouteCase{W::Rain, 9, "nextLevel", "2ndScene", 10, P},
                                           RouteCase{W::Rain, 10, "nextLevel", "1stScene", 11, P},
                                           RouteCase{W::Rain, 7, "resume", "2ndScene", 7, O},
                                           RouteCase{W::Rain, 7, "mainMenu", "HomeScreen", 7, P},
                                           RouteCase{W::Rain, 7, "mainMenu2", "HomeScreen", 7, P},
                                           RouteCase{W::Night, 16, "nextLevel", "4thScene", 17, P},
                                           RouteCase{W::Night, 19, "nextLevel", "4thScene", 20, P},
                                           RouteCase{W::Night, 20, "nextLevel", "5thScene", 21, P},
                                           RouteCase{W::Night, 18, "resume", "4thScene", 18, O},
                                           RouteCase{W::Night, 18, "mainMenu", "HomeScreen", 18, P},
                                           RouteCase{W::Beach, 21, "nextLevel", "5thScene", 22, P},
                                           RouteCase{W::Beach, 24, "nextLevel", "5thScene", 25, P},
                                           RouteCase{W::Beach, 25, "nextLevel", nullptr, 26, P},
                                           RouteCase{W::Beach, 23, "resume", "5thScene", 23, O},
                                           RouteCase{W::Beach, 23, "mainMenu", "HomeScreen", 23,
                                                     P}),
                         [](const auto& i) {
                             return std::string(worldInfo(i.param.world).label) +
                                    std::to_string(i.param.level) + "_" + i.param.op;
                         });

TEST_F(Progress, BaseWorldLevel15LeadsToTheNightWorldAtLevel16) {
    writeStandIns(W::Night);  // every world scene but the night one, which stands in too
    // A scene with a single empty object is enough, since only the name of the active scene is
    // checked.
    writeScene("4thScene", {{"objects", json::array({{{"name", "standIn"}}})}});
    launch(15);
    SoundHandler::isButtonClick = false;
    mc().nextLevel();
    frames(1);
    EXPECT_EQ(e().activeScene(), "4thScene");
    EXPECT_EQ(Main::gameLevel, 16);
}

class Handlers : public Progress, public ::testing::WithParamInterface<W> {};

// Scenes and driver lines reach these methods by name, so a handler that is not registered would
// still compile and fail only when its button is pressed. The test asks the registry for each name
// and then presses one real button.
TEST_P(Handlers, OnlySnowRainAndBaseOfferMainMenu2AndEveryReplayPageLeadsToTheMenu) {
    const W w = GetParam();
    writeStandIns(w);
    launchWorld(w);
    const engine::ComponentType* type = engine::Registry::instance().of(rc());
    ASSERT_NE(type, nullptr);
    const bool hasMainMenu2 = type->handler("mainMenu2") != nullptr;
    EXPECT_EQ(hasMainMenu2, w == W::Snow || w == W::Rain || w == W::Base)
        << worldInfo(w).runner << " handler mainMenu2";
    for (const char* h :
         {"tapToRun", "pauseGame", "exitYes", "exitNo", "fireBullet", "saveYes", "cancel", "resume",
          "mainMenu", "nextLevel", "AfterBuy", "SetSubmitScore_Off"})
        EXPECT_NE(type->handler(h), nullptr) << worldInfo(w).runner << " handler " << h;
    // Shown by hand, without a death, so that the menu button can be pressed in every world no
    // matter when its replay page would come.
    obj("replayPage").setActive(true);
    drive("press \"UI Root/replayPage/btn_menu\"");
    frames(1);
    EXPECT_EQ(e().activeScene(), "HomeScreen");
    // The run's scene has been left by now, so the state is read from the statics under the
    // runner's name and not through rc().
    EXPECT_EQ(engine::Statics::instance().get(std::string(worldInfo(w).runner) + ".gamestate"),
              RC::PAUSE);
}

INSTANTIATE_TEST_SUITE_P(Worlds, Handlers, ::testing::ValuesIn(allWorlds()), worldName);

}  // namespace
}  // namespace worldtest
