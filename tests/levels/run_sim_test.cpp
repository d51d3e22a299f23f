// The look-ahead model on small hand-made tracks: what a plan of jumps comes to, with each
// world's motion numbers and contact table.
#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/run_sim.h"
#include "worlds/beachMode.h"
#include "worlds/moveCharacter.h"
#include "worlds/nightmode.h"
#include "worlds/snowScript.h"

namespace {
using app::SimBody;
using app::SimEnd;
using app::SimSettings;
using app::SimSolid;
using app::SimWorld;
using engine::Box2;

constexpr float kTop = -10.4f;  // the ground's top, as in the worlds' scenes
constexpr int kNone = -1;

// A world's motion numbers and contacts, made once.
template <const runner::WorldDef& (*World)()>
const SimSettings& settingsOf() {
    static const SimSettings s = SimSettings::of(World());
    return s;
}
constexpr auto base = settingsOf<&moveCharacter::world>;
constexpr auto snow = settingsOf<&snowScript::world>;
constexpr auto night = settingsOf<&nightmode::world>;
constexpr auto beach = settingsOf<&beachMode::world>;

SimSolid ground(float x0, float x1, float top = kTop) {
    return {{{x0, top - 3}, {x1, top}}, ""};
}
SimSolid standing(float x, float w, float h, const char* tag, float on = kTop) {
    return {{{x - w / 2, on}, {x + w / 2, on + h}}, tag};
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

Outcome run(const SimWorld& w, int first, int second, const SimSettings& s = base(),
            int frames = 120) {
    app::RunSim sim(w, runner(), s);
    float highest = sim.body().box.min.y;
    for (int i = 1; i <= frames && sim.end() == SimEnd::Running; ++i) {
        sim.step(i == 1 && first == 0, i == first && first > 0 ? true : i == second);
        highest = std::max(highest, sim.body().box.min.y);
    }
    return {sim.end(), sim.defeated(), highest};
}

struct Case {
    const char* name;
    const SimSettings& (*world)();
    std::vector<SimSolid> solids;
    int first, second;
    SimEnd end;
    int defeated;
};

class Track : public ::testing::TestWithParam<Case> {};

TEST_P(Track, PlanComesTo) {
    const Case& c = GetParam();
    Outcome o = run(SimWorld{c.solids, {}}, c.first, c.second, c.world());
    EXPECT_EQ(o.end, c.end);
    EXPECT_EQ(o.defeated, c.defeated);
}

const std::vector<SimSolid> kHole = {ground(-5, 5), ground(9, 40)};
const std::vector<SimSolid> kObst1 = {ground(-5, 40), standing(6, 1.1f, 2.4f, "obst1")};
const std::vector<SimSolid> kObst3 = {ground(-5, 40), standing(6, 1, 2.3f, "obst3")};
const std::vector<SimSolid> kStep = {ground(-5, 40), ground(6, 40, kTop + 1.1f)};
const std::vector<SimSolid> kWall = {ground(-5, 40), ground(6, 40, kTop + 3.0f)};
const std::vector<SimSolid> kGoal = {ground(-5, 40), standing(5, 2, 4, "home")};
const std::vector<SimSolid> kFire = {ground(-5, 40), standing(6, 1, 1, "obst2", kTop + 2.1f)};
const std::vector<SimSolid> kLowBall = {ground(-5, 40), standing(6, 0.9f, 0.9f, "obst2")};
// A ball rolling at the runner from 14 units ahead, 0.1 a frame.
std::vector<SimSolid> rollingBall() {
    SimSolid ball = standing(14, 0.9f, 0.9f, "obst2");
    for (int k = 1; k <= 120; ++k)
        ball.moves.push_back({-0.1f * float(k - 1), 0});
    return {ground(-5, 40), ball};
}

INSTANTIATE_TEST_SUITE_P(
    Plans, Track,
    ::testing::Values(
        Case{"hole_not_jumped", base, kHole, kNone, kNone, SimEnd::Fell, 0},
        Case{"hole_jumped_at_its_edge", base, kHole, 44, kNone, SimEnd::Running, 0},
        Case{"hole_jumped_too_early", base, kHole, 0, kNone, SimEnd::Fell, 0},
        Case{"hole_jumped_twice", base, kHole, 10, 40, SimEnd::Running, 0},
        Case{"obst1_run_into", base, kObst1, kNone, kNone, SimEnd::Hit, 0},
        Case{"obst1_jumped_into", base, kObst1, 20, kNone, SimEnd::Running, 1},
        Case{"obst1_jumped_a_frame_too_late", base, kObst1, 49, kNone, SimEnd::Hit, 0},
        Case{"obst1_jumped_just_in_time", base, kObst1, 48, kNone, SimEnd::Running, 1},
        Case{"obst3_run_into", base, kObst3, kNone, kNone, SimEnd::Hit, 0},
        Case{"obst3_touched_from_the_air", base, kObst3, 20, kNone, SimEnd::Running, 1},
        Case{"step_run_into", base, kStep, kNone, kNone, SimEnd::Stuck, 0},
        Case{"step_jumped_onto", base, kStep, 20, kNone, SimEnd::Running, 0},
        Case{"wall_too_high_for_one_jump", base, kWall, 20, kNone, SimEnd::Stuck, 0},
        Case{"wall_climbed_with_two_jumps", base, kWall, 14, 30, SimEnd::Running, 0},
        Case{"goal_reached", base, kGoal, kNone, kNone, SimEnd::Home, 0},
        Case{"fire_passed_under", base, kFire, kNone, kNone, SimEnd::Running, 0},
        Case{"fire_jumped_into", base, kFire, 24, kNone, SimEnd::Hit, 0},
        // The other worlds beat only obst1, and only from the air.
        Case{"snow_obst1_jumped_into", snow, kObst1, 20, kNone, SimEnd::Running, 1},
        Case{"snow_obst1_run_into", snow, kObst1, kNone, kNone, SimEnd::Hit, 0},
        Case{"snow_obst3_touched_from_the_air", snow, kObst3, 20, kNone, SimEnd::Hit, 0},
        Case{"snow_ball_jumped_over", snow, kLowBall, 30, kNone, SimEnd::Running, 0},
        Case{"snow_ball_rolling_in", snow, rollingBall(), kNone, kNone, SimEnd::Hit, 0},
        // It meets the runner about 66 frames on, not where it stands now.
        Case{"snow_ball_rolling_jumped_too_early", snow, rollingBall(), 10, kNone, SimEnd::Hit, 0},
        Case{"snow_ball_rolling_jumped_over", snow, rollingBall(), 45, kNone, SimEnd::Running, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The worlds' motion numbers: how far a frame carries the runner, what a grounded runner's
// vertical speed is held at.
struct Motion {
    const char* name;
    const SimSettings& (*world)();
    float stepX, groundedVy;
};
class Motions : public ::testing::TestWithParam<Motion> {};

TEST_P(Motions, AGroundedFrame) {
    const Motion& m = GetParam();
    SimWorld w{{ground(-5, 40)}, {}};
    app::RunSim sim(w, runner(), m.world());
    for (int i = 0; i < 20; ++i)
        sim.step(false, false);
    const float x0 = sim.body().box.min.x;
    sim.step(false, false);
    EXPECT_NEAR(sim.body().box.min.x - x0, m.stepX, 1e-4f);
    EXPECT_FLOAT_EQ(sim.body().vy, m.groundedVy);
}

INSTANTIATE_TEST_SUITE_P(Worlds, Motions,
                         ::testing::Values(Motion{"base", base, 0.1f, -1},
                                           Motion{"snow", snow, 0.1f, -1},
                                           Motion{"night", night, 0.1f, -5},
                                           Motion{"beach", beach, 7.0f / 60, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Roofs, ALowRoofCutsAJumpShort) {
    SimWorld open{{ground(-5, 40)}, {}};
    SimWorld low = open;
    low.solids.push_back({{{0, kTop + 2.3f}, {20, kTop + 3}}, "lower_roof"});
    float free = run(open, 0, kNone).highest, under = run(low, 0, kNone).highest;
    EXPECT_NEAR(free - kTop, 2.5f, 0.1f);
    EXPECT_LT(under - kTop, 0.5f);  // bumped at once and pushed down
}

TEST(Roofs, StandingOnARoofLeavesOnlyTheSecondJump) {
    SimWorld w{{{{{-5, kTop - 3}, {40, kTop}}, "roof"}}, {}};
    app::RunSim sim(w, runner(), base());
    sim.step(false, false);
    sim.step(false, false);
    EXPECT_EQ(sim.body().playerState, 2);
}

TEST(Coins, CollectedAlongThePath) {
    SimWorld w{{ground(-5, 40)},
               {{{3, kTop + 0.5f}, {3.8f, kTop + 1.3f}}, {{6, kTop + 4}, {6.8f, kTop + 4.8f}}}};
    app::RunSim sim(w, runner(), base());
    for (int i = 0; i < 90; ++i)
        sim.step(false, false);
    EXPECT_EQ(sim.coins(), 1);  // the high one needs a jump
}

// Worlds prepared for the many runs of a decision (coins put in order along x, looked at only
// near the character) collect what the world as given collects: coins out of order, a wide
// one that starts behind the narrow ones and ends past them, high ones a jump reaches.
TEST(Coins, APreparedWorldCollectsWhatTheWorldAsGivenDoes) {
    SimWorld given{{ground(-5, 60)},
                   {{{9, kTop + 0.5f}, {9.8f, kTop + 1.3f}},
                    {{3, kTop + 2.2f}, {3.8f, kTop + 3}},
                    {{1, kTop + 4}, {25, kTop + 4.5f}},
                    {{2, kTop + 0.5f}, {2.8f, kTop + 1.3f}},
                    {{-3, kTop + 0.5f}, {-2.2f, kTop + 1.3f}},
                    {{14, kTop + 2.2f}, {14.8f, kTop + 3}}}};
    SimWorld prepared = given;
    app::withExtents(prepared);
    const struct {
        int first, second, coins;
    } kPlans[] = {{kNone, kNone, 2}, {0, kNone, 3}, {10, kNone, 4}, {0, 12, 3}};
    for (auto& p : kPlans) {
        int got[2];
        for (int k = 0; k < 2; ++k) {
            app::RunSim sim(k ? prepared : given, runner(), base());
            for (int i = 1; i <= 200; ++i)
                sim.step(i == 1 && p.first == 0, i == p.first || i == p.second);
            got[k] = sim.coins();
        }
        EXPECT_EQ(got[1], got[0]) << "jumps at " << p.first << ", " << p.second;
        EXPECT_EQ(got[0], p.coins) << "jumps at " << p.first << ", " << p.second;
    }
}

// The search for the best pick-up gives a plan up once what it can still reach is too little:
// no plan may pick up more in the steps left than that reach says, from any step on, given the
// jumps it has still to make (coins high above are out of reach once they are made).
TEST(Coins, NoPlanPicksUpMoreThanItsReachSays) {
    SimWorld w{{ground(-5, 60), standing(7, 0.6f, 0.6f, "star", kTop + 2.5f)},
               {{{2, kTop + 0.5f}, {2.8f, kTop + 1.3f}},
                {{4, kTop + 2.2f}, {4.8f, kTop + 3}},
                {{1, kTop + 4}, {12, kTop + 4.5f}},
                {{9, kTop + 0.5f}, {9.8f, kTop + 1.3f}}}};
    app::withExtents(w);
    constexpr int kSteps = 100, kWorth = 10;
    const struct {
        int first, second;
    } kPlans[] = {{kNone, kNone}, {0, kNone}, {10, kNone}, {0, 12}, {20, 30}};
    for (auto& p : kPlans) {
        std::vector<int> reach, gained;
        app::RunSim sim(w, runner(), base());
        for (int i = 1; i <= kSteps; ++i) {
            auto ahead = [&](int t) { return t != kNone && (t >= i || (t == 0 && i == 1)); };
            const int jumpsLeft = int(ahead(p.first)) + int(ahead(p.second));
            reach.push_back(sim.gainWithin(kSteps - i + 1, kWorth, jumpsLeft));
            gained.push_back(sim.coins() + kWorth * sim.powerUps());
            sim.step(i == 1 && p.first == 0, i == p.first || i == p.second);
        }
        const int total = sim.coins() + kWorth * sim.powerUps();
        EXPECT_GT(total, 0) << "jumps at " << p.first << ", " << p.second;
        for (size_t k = 0; k < reach.size(); ++k)
            EXPECT_LE(total - gained[k], reach[k])
                << "jumps at " << p.first << ", " << p.second << ", from step " << k + 1;
    }
}

TEST(Survival, TheGoalCountsAsMoreThanTheHorizon) {
    EXPECT_GT(app::Autoplayer::survival(SimWorld{kGoal, {}}, runner(), base(), kNone, kNone), 100);
    EXPECT_EQ(app::Autoplayer::survival(SimWorld{kObst1, {}}, runner(), base(), kNone, kNone), 50);
}
}  // namespace
