// The look-ahead model on small hand-made tracks: what a plan of jumps comes to.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/run_sim.h"

namespace {
using app::SimBody;
using app::SimEnd;
using app::SimSolid;
using app::SimWorld;
using K = app::SolidKind;
using engine::Box2;

constexpr float kTop = -10.4f;  // the ground's top, as in the base world
constexpr int kNone = -1;

Box2 ground(float x0, float x1, float top = kTop) {
    return {{x0, top - 3}, {x1, top}};
}
Box2 standing(float x, float w, float h, float on = kTop) {
    return {{x - w / 2, on}, {x + w / 2, on + h}};
}

SimBody runner() {
    SimBody b;
    b.box = {{-0.5f, kTop + 0.02f}, {0.5f, kTop + 1.92f}};
    b.vy = -1;
    b.playerState = 1;
    b.flags = engine::CollisionFlags::Below;
    return b;
}

struct Outcome {
    SimEnd end;
    int defeated;
    float highest;  // of the box's bottom
};

Outcome run(const SimWorld& w, int first, int second, int frames = 120) {
    app::RunSim sim(w, runner());
    float highest = sim.body().box.min.y;
    for (int i = 1; i <= frames && sim.end() == SimEnd::Running; ++i) {
        sim.step(i == 1 && first == 0, i == first && first > 0 ? true : i == second);
        highest = std::max(highest, sim.body().box.min.y);
    }
    return {sim.end(), sim.defeated(), highest};
}

struct Case {
    const char* name;
    std::vector<SimSolid> solids;
    int first, second;
    SimEnd end;
    int defeated;
};

class Track : public ::testing::TestWithParam<Case> {};

TEST_P(Track, PlanComesTo) {
    const Case& c = GetParam();
    Outcome o = run(SimWorld{c.solids, {}}, c.first, c.second);
    EXPECT_EQ(o.end, c.end);
    EXPECT_EQ(o.defeated, c.defeated);
}

const std::vector<SimSolid> kHole = {{ground(-5, 5)}, {ground(9, 40)}};
const std::vector<SimSolid> kTree = {{ground(-5, 40)}, {standing(6, 1.1f, 2.4f, kTop), K::Tree}};
const std::vector<SimSolid> kCactus = {{ground(-5, 40)}, {standing(6, 1, 2.3f), K::Cactus}};
const std::vector<SimSolid> kStep = {{ground(-5, 40)}, {ground(6, 40, kTop + 1.1f)}};
const std::vector<SimSolid> kWall = {{ground(-5, 40)}, {ground(6, 40, kTop + 3.0f)}};
const std::vector<SimSolid> kGoal = {{ground(-5, 40)}, {standing(5, 2, 4), K::Home}};
const std::vector<SimSolid> kFire = {{ground(-5, 40)}, {standing(6, 1, 1, kTop + 2.1f), K::Killer}};

INSTANTIATE_TEST_SUITE_P(
    Plans, Track,
    ::testing::Values(Case{"hole_not_jumped", kHole, kNone, kNone, SimEnd::Fell, 0},
                      Case{"hole_jumped_at_its_edge", kHole, 44, kNone, SimEnd::Running, 0},
                      Case{"hole_jumped_too_early", kHole, 0, kNone, SimEnd::Fell, 0},
                      Case{"hole_jumped_twice", kHole, 10, 40, SimEnd::Running, 0},
                      Case{"tree_run_into", kTree, kNone, kNone, SimEnd::Hit, 0},
                      Case{"tree_jumped_into", kTree, 20, kNone, SimEnd::Running, 1},
                      Case{"tree_jumped_a_frame_too_late", kTree, 49, kNone, SimEnd::Hit, 0},
                      Case{"tree_jumped_just_in_time", kTree, 48, kNone, SimEnd::Running, 1},
                      Case{"cactus_run_into", kCactus, kNone, kNone, SimEnd::Hit, 0},
                      Case{"cactus_touched_from_the_air", kCactus, 20, kNone, SimEnd::Running, 1},
                      Case{"step_run_into", kStep, kNone, kNone, SimEnd::Stuck, 0},
                      Case{"step_jumped_onto", kStep, 20, kNone, SimEnd::Running, 0},
                      Case{"wall_too_high_for_one_jump", kWall, 20, kNone, SimEnd::Stuck, 0},
                      Case{"wall_climbed_with_two_jumps", kWall, 14, 30, SimEnd::Running, 0},
                      Case{"goal_reached", kGoal, kNone, kNone, SimEnd::Home, 0},
                      Case{"fire_passed_under", kFire, kNone, kNone, SimEnd::Running, 0},
                      Case{"fire_jumped_into", kFire, 24, kNone, SimEnd::Hit, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Roofs, ALowRoofCutsAJumpShort) {
    SimWorld open{{{ground(-5, 40)}}, {}};
    SimWorld low = open;
    low.solids.push_back({{{0, kTop + 2.3f}, {20, kTop + 3}}, K::LowerRoof});
    float free = run(open, 0, kNone).highest, under = run(low, 0, kNone).highest;
    EXPECT_NEAR(free - kTop, 2.5f, 0.1f);
    EXPECT_LT(under - kTop, 0.5f);  // bumped at once and pushed down
}

TEST(Roofs, StandingOnARoofLeavesOnlyTheSecondJump) {
    SimWorld w{{{{{-5, kTop - 3}, {40, kTop}}, K::Roof}}, {}};
    app::RunSim sim(w, runner());
    sim.step(false, false);
    sim.step(false, false);
    EXPECT_EQ(sim.body().playerState, 2);
}

TEST(Coins, CollectedAlongThePath) {
    SimWorld w{{{ground(-5, 40)}},
               {{{3, kTop + 0.5f}, {3.8f, kTop + 1.3f}}, {{6, kTop + 4}, {6.8f, kTop + 4.8f}}}};
    app::RunSim sim(w, runner());
    for (int i = 0; i < 90; ++i)
        sim.step(false, false);
    EXPECT_EQ(sim.coins(), 1);  // the high one needs a jump
}

TEST(Survival, TheGoalCountsAsMoreThanTheHorizon) {
    EXPECT_GT(app::Autoplayer::survival(SimWorld{kGoal, {}}, runner(), {}, kNone, kNone), 100);
    EXPECT_EQ(app::Autoplayer::survival(SimWorld{kTree, {}}, runner(), {}, kNone, kNone), 50);
}
}  // namespace
