// Obstacles that move only while the camera is near them and the run is in play: the yeti, the
// spider, the robot, the cats, the turtles and scorpions, the octopus; the night backdrop; the
// cat sound.

#include <algorithm>
#include <cmath>

#include "frontend/SoundHandler.h"
#include "platform/anim/animation.h"
#include "support/world_fixture.h"
#include "worlds/world_table.h"

namespace worldtest {
namespace {

using W = WorldId;
using RC = runner::RunnerCore;
constexpr float kCamera = 100;

class Animations : public WorldTest {
  protected:
    // The run in play, the camera at kCamera, the probe `d` units behind it (camera x - its x).
    void at(const std::string& probe, float d) {
        placeX(probe, kCamera - d);
        frames(1);
    }
    void launchInPlay(W w, int level = 0) {
        launchWorld(w, level);
        play();
        placeView(kCamera);  // the character too: a camera lead would pull the camera back
    }
};

// Every animation window of the four worlds' tables, met by the camera from each side (the night
// backdrop's window has no sides: it has a test of its own below).
struct WindowCase {
    W world;
    const runner::AnimWindow* window;
};

std::vector<WindowCase> everyWindow() {
    std::vector<WindowCase> out;
    for (W w : allWorlds())
        for (const runner::AnimWindow& a : worlds::rowOf(worldInfo(w).runner).def().animations)
            if (std::isfinite(a.lo) && std::isfinite(a.hi)) out.push_back({w, &a});
    return out;
}

class Window : public Animations, public ::testing::WithParamInterface<WindowCase> {
  protected:
    void expectClips(bool on, const std::string& when) {
        for (auto& [o, clip] : GetParam().window->clips)
            EXPECT_EQ(playing(o, clip), on) << clip << " on " << o << " " << when;
    }
};

TEST_P(Window, PlaysOnlyWhileTheCameraIsInsideAndTheRunIsInPlay) {
    const runner::AnimWindow& c = *GetParam().window;
    launchInPlay(GetParam().world, c.onlyLevel);
    at(c.probe, 0.5f * (c.lo + c.hi));
    expectClips(true, "in the middle of the window");
    at(c.probe, c.lo);
    expectClips(false, "with the camera exactly at the window's low end");
    at(c.probe, c.lo + 0.25f);
    expectClips(true, "just inside the low end");
    at(c.probe, c.hi - 0.25f);
    expectClips(true, "just inside the high end");
    at(c.probe, c.hi);
    expectClips(c.hiInclusive, "with the camera exactly at the window's high end");
    at(c.probe, c.hi + 0.25f);
    expectClips(false, "past the high end");

    at(c.probe, 0.5f * (c.lo + c.hi));
    expectClips(true, "back inside");
    rc().gamestate = RC::PAUSE;
    frames(1);
    expectClips(false, "while paused");
    rc().gamestate = RC::OVER;
    frames(1);
    expectClips(false, "after death");
    rc().gamestate = RC::PLAY;
    frames(1);
    expectClips(true, "in play again");
}

// A window of one level never plays in the world's other levels, its objects shown or not.
class OneLevelWindow : public Window {};

TEST_P(OneLevelWindow, NeverPlaysInAnotherLevel) {
    const runner::AnimWindow& c = *GetParam().window;
    const int other =
        c.onlyLevel == worldInfo(GetParam().world).firstLevel ? c.onlyLevel + 1 : c.onlyLevel - 1;
    launchInPlay(GetParam().world, other);
    for (auto& [o, clip] : c.clips)
        for (auto* p = &obj(o); p; p = p->parent())
            p->setActive(true);
    at(c.probe, 0.5f * (c.lo + c.hi));
    frames(1);
    expectClips(false, "in level " + std::to_string(other));
}

std::vector<WindowCase> oneLevelWindows() {
    std::vector<WindowCase> out;
    for (auto& c : everyWindow())
        if (c.window->onlyLevel) out.push_back(c);
    return out;
}

std::string windowName(const ::testing::TestParamInfo<WindowCase>& i) {
    return std::string(worldInfo(i.param.world).label) + "_" + i.param.window->probe;
}

INSTANTIATE_TEST_SUITE_P(Obstacles, OneLevelWindow, ::testing::ValuesIn(oneLevelWindows()),
                         windowName);

INSTANTIATE_TEST_SUITE_P(Obstacles, Window, ::testing::ValuesIn(everyWindow()), windowName);

TEST_F(Animations, BeachCrabsAreNotDrivenByTheCamera) {
    launchInPlay(W::Beach);
    for (float d : {0.f, 100.f, -100.f}) {
        at("obstacle_crab1", d);
        EXPECT_TRUE(playing("obstacle_crab1", "Anim_crab"))
            << "a crab keeps its own clip, " << d << " behind";
    }
    auto* a = obj("obstacle_crab2").get<engine::Animation>();
    a->stop();
    at("obstacle_crab2", 0);
    EXPECT_FALSE(a->isPlaying()) << "and no step starts it";
}

TEST_F(Animations, NightBackdropPlaysOnlyWhileTheRunIsInPlay) {
    launchWorld(W::Night);
    frames(1);
    EXPECT_FALSE(playing("night_background", "Anim_Background")) << "paused at the start";
    play();
    frames(1);
    EXPECT_TRUE(playing("night_background", "Anim_Background"));
    rc().pauseGame();
    frames(1);
    EXPECT_FALSE(playing("night_background", "Anim_Background")) << "paused by the pause button";
}

// The cat sound: true while at least one cat is near, whichever cats they are.
struct CatSoundCase {
    const char* name;
    std::vector<int> near;  // cats 1-4 inside their window, the others far
    bool sound;
};

class CatSound : public Animations, public ::testing::WithParamInterface<CatSoundCase> {};

TEST_P(CatSound, IsRequestedWhileAnyCatIsNear) {
    launchInPlay(W::Night);
    for (int c = 1; c <= 4; ++c) {
        bool near =
            std::find(GetParam().near.begin(), GetParam().near.end(), c) != GetParam().near.end();
        placeX("obstacle_cat" + std::to_string(c), kCamera - (near ? 2.0f : 50.0f));
    }
    SoundHandler::isCatSound = !GetParam().sound;
    frames(1);
    EXPECT_EQ(SoundHandler::isCatSound, GetParam().sound);
}

INSTANTIATE_TEST_SUITE_P(Cats, CatSound,
                         ::testing::Values(CatSoundCase{"None", {}, false},
                                           CatSoundCase{"OnlyCat1", {1}, true},
                                           CatSoundCase{"OnlyCat2", {2}, true},
                                           CatSoundCase{"OnlyCat4", {4}, true},
                                           CatSoundCase{"Cats1And3", {1, 3}, true},
                                           CatSoundCase{"AllCats", {1, 2, 3, 4}, true}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(Animations, CatSoundStaysWhileOneCatIsNearAndStopsOnTheFrameTheLastLeaves) {
    launchInPlay(W::Night);
    for (int c = 1; c <= 4; ++c)
        placeX("obstacle_cat" + std::to_string(c), kCamera - 50);
    placeX("obstacle_cat1", kCamera - 2);
    at("obstacle_cat3", 3);
    EXPECT_TRUE(SoundHandler::isCatSound) << "two cats near";
    at("obstacle_cat1", 4.5f);
    EXPECT_TRUE(SoundHandler::isCatSound) << "cat 1 left, cat 3 is still near";
    at("obstacle_cat3", -1);
    EXPECT_FALSE(SoundHandler::isCatSound) << "the last near cat left on this frame";
    at("obstacle_cat3", 1);
    rc().gamestate = RC::PAUSE;
    frames(1);
    EXPECT_FALSE(SoundHandler::isCatSound) << "no cat is near while the run is paused";
}

}  // namespace
}  // namespace worldtest
