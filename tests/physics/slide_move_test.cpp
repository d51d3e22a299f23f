// The move step on its own: a box, a displacement and the solids around it, no scene.

#include "platform/physics/slide_move.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Box2;
using engine::CollisionFlags;
using engine::SlideSettings;
using engine::Vec2;

// The gap a move keeps between the box and whatever stops it. A box 0.1 away from a wall is
// expected to travel 0.1 - 0.02 = 0.08 and no further.
constexpr float kSkin = 0.02f;
// Doubles as the downward displacement of a standing box. At about 0.0167 it is smaller than the
// skin, so a box resting a skin above the ground does not cross the gap, yet the move must still
// report Below.
constexpr float kFrame = 1.0f / 60;

// A 1 x 2 box whose bottom is at `bottom`, centred on x.
Box2 body(float x, float bottom) {
    return {{x - 0.5f, bottom}, {x + 0.5f, bottom + 2}};
}

// The top face lies at y 0, so body(x, kSkin) is a box already at rest on it.
const Box2 kGround{{-10, -1}, {10, 0}};

struct MoveCase {
    const char* name;
    Box2 start;
    Vec2 delta;
    std::vector<Box2> solids;
    // Passed to the move as a setting: a box may step up a ledge if it stood on something before.
    // climbsLowLedge and noClimbFromTheAir differ in their input by this alone.
    bool grounded;
    Vec2 moved;
    CollisionFlags flags;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name on a failure
// instead of the raw bytes of the struct.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class SlideMoveCase : public ::testing::TestWithParam<MoveCase> {};

TEST_P(SlideMoveCase, MovesAndReportsSides) {
    const MoveCase& c = GetParam();
    // The step of 0.3 lies between the heights of the two ledges below, 0.25 and 0.5, so one can
    // be climbed and the other cannot.
    auto r = engine::slideMove(
        c.start, c.delta, {.skin = kSkin, .stepOffset = 0.3f, .grounded = c.grounded}, c.solids);
    EXPECT_NEAR(r.moved.x, c.moved.x, 1e-5f);
    EXPECT_NEAR(r.moved.y, c.moved.y, 1e-5f);
    // Compared whole, so a side reported in excess fails the case just as a missing one does.
    EXPECT_EQ(r.flags, c.flags);
}

// Its left face is 0.1 from the right side of a box centred on x 0.
const Box2 kWall{{0.6f, 0}, {1.6f, 5}};
// The face is 0.05 ahead of the box. After the climb the bottom rests at 0.25 + 0.02, which from a
// start at 0.02 makes a rise of exactly 0.25.
const Box2 kLowLedge{{0.55f, 0}, {3, 0.25f}};
const Box2 kHighLedge{{0.55f, 0}, {3, 0.5f}};
// A standing box has its top at 2.02 and fits under this. Raised by the ledge's 0.25 it would
// reach 2.27, past the underside at 2.1, so the step must be refused.
const Box2 kLowCeiling{{-1, 2.1f}, {3, 3}};

// clang-format off
const MoveCase kMoves[] = {
    {.name = "standing", .start = body(0, kSkin), .delta = {0, -kFrame}, .solids = {kGround},
     .grounded = true, .moved = {0, 0}, .flags = CollisionFlags::Below},
    {.name = "standingWhileRunning", .start = body(0, kSkin), .delta = {0.1f, -kFrame},
     .solids = {kGround}, .grounded = true, .moved = {0.1f, 0}, .flags = CollisionFlags::Below},
    {.name = "falling", .start = body(0, 5), .delta = {0.1f, -0.5f}, .solids = {kGround},
     .grounded = false, .moved = {0.1f, -0.5f}, .flags = CollisionFlags::None},
    {.name = "landing", .start = body(0, 0.3f), .delta = {0, -0.5f}, .solids = {kGround},
     .grounded = false, .moved = {0, -(0.3f - kSkin)}, .flags = CollisionFlags::Below},
    {.name = "landingWithinSkin", .start = body(0, 0.01f), .delta = {0, -0.5f},
     .solids = {kGround}, .grounded = false, .moved = {0, 0}, .flags = CollisionFlags::Below},
    {.name = "ceiling", .start = body(0, 0.9f), .delta = {0, 0.5f}, .solids = {{{-1, 3}, {1, 4}}},
     .grounded = false, .moved = {0, 0.1f - kSkin}, .flags = CollisionFlags::Above},
    {.name = "wall", .start = body(0, kSkin), .delta = {0.5f, -kFrame},
     .solids = {kGround, kWall}, .grounded = true, .moved = {0.1f - kSkin, 0},
     .flags = CollisionFlags::Sides | CollisionFlags::Below},
    {.name = "wallInTheAir", .start = body(0, 2), .delta = {-0.5f, 0.2f},
     .solids = {{{-1.6f, 0}, {-0.6f, 5}}}, .grounded = false, .moved = {-(0.1f - kSkin), 0.2f},
     .flags = CollisionFlags::Sides},
    {.name = "climbsLowLedge", .start = body(0, kSkin), .delta = {0.2f, -kFrame},
     .solids = {kGround, kLowLedge}, .grounded = true, .moved = {0.2f, 0.25f},
     .flags = CollisionFlags::Below},
    {.name = "noClimbFromTheAir", .start = body(0, kSkin), .delta = {0.2f, -kFrame},
     .solids = {kGround, kLowLedge}, .grounded = false, .moved = {0.05f - kSkin, 0},
     .flags = CollisionFlags::Sides | CollisionFlags::Below},
    {.name = "noClimbOverHighLedge", .start = body(0, kSkin), .delta = {0.2f, -kFrame},
     .solids = {kGround, kHighLedge}, .grounded = true, .moved = {0.05f - kSkin, 0},
     .flags = CollisionFlags::Sides | CollisionFlags::Below},
    {.name = "noClimbUnderLowCeiling", .start = body(0, kSkin), .delta = {0.2f, -kFrame},
     .solids = {kGround, kLowLedge, kLowCeiling}, .grounded = true, .moved = {0.05f - kSkin, 0},
     .flags = CollisionFlags::Sides | CollisionFlags::Below},
    {.name = "leavesASolidItIsInside", .start = body(0, 0), .delta = {0.5f, 0},
     .solids = {{{-1, 0.5f}, {1, 1}}}, .grounded = false, .moved = {0.5f, 0},
     .flags = CollisionFlags::None},
    {.name = "grazesAnEdge", .start = body(0, 2), .delta = {2, 0}, .solids = {{{0.5f, 0}, {3, 2}}},
     .grounded = false, .moved = {2, 0}, .flags = CollisionFlags::None},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, SlideMoveCase, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return info.param.name; });

TEST(SlideMove, ReportsEachSolidOnceInTouchOrder) {
    // Landing on the seam between two boxes into a wall: the wall first, then both boxes below.
    std::vector<Box2> solids{{{-5, -1}, {0, 0}}, {{0, -1}, {5, 0}}, {{0.6f, 0}, {1, 5}}};
    auto r = engine::slideMove(body(0, 0.1f), {0.5f, -0.5f}, {.skin = kSkin}, solids);
    ASSERT_EQ(r.contacts.size(), 3u);
    // A contact names its solid by the index in the list that was passed in, here the wall.
    EXPECT_EQ(r.contacts[0].solid, 2u);
    EXPECT_EQ(r.contacts[0].normal, (Vec2{-1, 0}));
    EXPECT_EQ(r.contacts[1].normal, (Vec2{0, 1}));
    EXPECT_EQ(r.contacts[2].normal, (Vec2{0, 1}));
    // The two ground boxes are touched at the same moment, so their order is left open: indices 0
    // and 1 add up to 1 either way round.
    EXPECT_EQ(r.contacts[1].solid + r.contacts[2].solid, 1u);
    EXPECT_FLOAT_EQ(r.contacts[1].point.y, 0);
}

TEST(SlideMove, LandingOnManySolidsAtOnceTouchesEveryOne) {
    // Twelve slats under a box as wide as all of them: more than a move keeps in place.
    std::vector<Box2> solids;
    // Each slat is 0.2 wide with a gap of 0.05 to the next. They run from -1.5 to 1.45, all inside
    // the width of the box.
    for (int i = 0; i < 12; ++i)
        solids.push_back({{float(i) * 0.25f - 1.5f, -1}, {float(i) * 0.25f - 1.3f, 0}});
    const Box2 wide{{-1.6f, 0.1f}, {1.6f, 1}};
    auto r = engine::slideMove(wide, {0, -0.5f}, {.skin = kSkin}, solids);
    EXPECT_EQ(r.flags, CollisionFlags::Below);
    ASSERT_EQ(r.contacts.size(), solids.size());
    // Solids touched at the same moment must come out in the order of the list.
    for (uint32_t i = 0; i < solids.size(); ++i)
        EXPECT_EQ(r.contacts[i].solid, i);
}

TEST(SlideMove, PathCoversEveryLeg) {
    auto r = engine::slideMove(body(0, 1), {2, -0.5f}, {}, {});
    ASSERT_EQ(r.legs, 2);
    // Each path entry is the area swept by one leg. The sideways leg comes first and stretches the
    // box from its start at -0.5 to its end at 2.5.
    EXPECT_EQ(r.path[0], (Box2{{-0.5f, 1}, {2.5f, 3}}));
    // The downward leg starts where the first one ended, at x 1.5 to 2.5, and adds the 0.5 below
    // it.
    EXPECT_EQ(r.path[1], (Box2{{1.5f, 0.5f}, {2.5f, 3}}));
}

}  // namespace
