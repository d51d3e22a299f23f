// The snow world: penguins and a yeti, four gap pieces, recycled backdrop panels, mountains
// and clouds; the goal unlocks the next level at once.

#include "worlds/snowScript.h"

#include "runner/runnerHandlers.h"
#include "worlds/world_table.h"

const engine::HandlerTable<snowScript> snowScript::handlers =
    runner::runnerHandlers<snowScript>(true);

namespace {
// Row numbers in w.obstacles, used by the resets below: P1 is 0, YETI is 4. Moving an obstacle row
// means moving its name here too.
enum { P1, P2, P3, P4, YETI };
constexpr engine::Vec3 kPenguinScale{152, 1, 194};

// The world tables keep one row a line, so that a level reads across.
// clang-format off
runner::WorldDef make() {
    runner::WorldDef w;
    w.platforms = {"snow_platform1", "snow_platform2", "snow_platform3", "snow_platform4", "snow_platform5"};
    w.gaps = {"snow_gap12", "snow_gap23", "snow_gap34", "snow_gap45"};
    w.home = "snow_home";
    w.background = nullptr;  // the backdrop panels are recycled, not scrolled

    w.obstacles = {
        {.name = "obstacle_pingu1", .position = {-76.5f, -2.9f, 0}, .scale = kPenguinScale, .clip = "Anim_Pingu1"},
        {.name = "obstacle_pingu2", .position = {0, 0, 0}, .scale = kPenguinScale, .clip = "Anim_Pingu2"},
        {.name = "obstacle_pingu3", .position = {63.5f, -2.5f, 0}, .scale = kPenguinScale, .clip = "Anim_Pingu4"},
        {.name = "obstacle_pingu4", .position = {63.5f, -2.5f, 0}, .scale = kPenguinScale, .clip = "Anim_Pingu4"},
        {.name = "obstacle_iceMan", .position = {20, 10, 0}, .scale = {280, 1, 319}, .clip = "Anim_Yati",
         .positionOf = "Yati"},
    };

    w.platformY = -11;
    // One height per gap, in the order of w.gaps. None of the level rows overrides them, so a
    // change here moves that gap in all five levels.
    w.gapY = {-7.8f, -7.6f, -8.9f, -8.9f};
    w.gapZ = 0.47f;
    w.homeY = -7.79f;
    // Level 1 has its platforms in letter order, the others do not: level 5 runs E at 14.4, A at
    // 138, D at 221.6, B at 311.3, C at 381.5. When adding a level, fill five platforms and four
    // gaps by letter, not by distance.
    w.levels = {
        {.level = 1, .platforms = {12.4f, 102, 185, 280, 372}, .gaps = {72, 146.3f, 221, 311.5f},
         .gun = engine::Vec2{347, -8.6f}, .star = engine::Vec2{157, -8}, .heart = engine::Vec2{176, -8.7f}, .home = 636},
        {.level = 2, .platforms = {204, 13, 288, 381, 114}, .gaps = {177, 249, 322, 51},
         .gun = engine::Vec2{43, -7.1f}, .star = engine::Vec2{210, -8.9f}, .heart = engine::Vec2{104, -10}, .home = 636},
        {.level = 3, .platforms = {182.5f, 102.8f, 14, 382, 280}, .gaps = {72.7f, 146.8f, 221.3f, 321},
         .gun = engine::Vec2{158, -8.6f}, .star = engine::Vec2{204, -9.8f}, .heart = engine::Vec2{300, -10}, .home = 633},
        {.level = 4, .platforms = {371.2f, 191.5f, 107.7f, 14.5f, 272.6f}, .gaps = {162.6f, 234.3f, 315, 46.8f},
         .gun = engine::Vec2{247, -7.2f}, .star = engine::Vec2{346, -8}, .heart = engine::Vec2{393, -10}, .home = 649},
        {.level = 5, .platforms = {138, 311.3f, 381.5f, 221.6f, 14.4f}, .gaps = {108.2f, 183, 254, 57.2f},
         .gun = engine::Vec2{9.6f, -8.6f}, .star = engine::Vec2{194, -9}, .heart = engine::Vec2{411, -10}, .home = 634},
    };

    // The obstacles belong to the letter: A restores P1, B P2, C P3, D P4 and E the yeti, at
    // whatever level the rule stands. At level 1 E is the fixed point at 372, so B goes to 454.8,
    // D to 523.1 and A to 583.1. A is due at 12.4 + 400 = 412.4, just after D at 280 + 120 = 400;
    // with less than about 388 it would be placed from D's old 280 and land at 340.
    w.platformRules = {
        {.level = 1, .platform = 'B', .behind = 100, .ref = 'E', .offset = 82.8f, .resets = std::vector<int>{P2}},
        {.level = 1, .platform = 'D', .behind = 120, .ref = 'B', .offset = 68.3f, .resets = std::vector<int>{P4}},
        {.level = 1, .platform = 'A', .behind = 400, .ref = 'D', .offset = 60, .resets = std::vector<int>{P1}},
        {.level = 2, .platform = 'A', .behind = 100, .ref = 'D', .offset = 88.5f, .resets = std::vector<int>{P1}},
        {.level = 2, .platform = 'E', .behind = 350, .ref = 'A', .offset = 110, .resets = std::vector<int>{YETI}},
        {.level = 3, .platform = 'C', .behind = 150, .ref = 'D', .offset = 64.5f, .resets = std::vector<int>{P3}},
        {.level = 3, .platform = 'A', .behind = 250, .ref = 'C', .offset = 56.8f, .resets = std::vector<int>{P1}},
        {.level = 3, .platform = 'D', .behind = 150, .ref = 'A', .offset = 83, .resets = std::vector<int>{P4}},
        {.level = 4, .platform = 'C', .behind = 150, .ref = 'A', .offset = 97.5f, .resets = std::vector<int>{P3}},
        {.level = 4, .platform = 'B', .behind = 250, .ref = 'C', .offset = 65.6f, .resets = std::vector<int>{P2}},
        {.level = 4, .platform = 'D', .behind = 450, .ref = 'B', .offset = 68.1f, .resets = std::vector<int>{P4}},
        {.level = 5, .platform = 'E', .behind = 150, .ref = 'C', .offset = 97.9f, .resets = std::vector<int>{YETI}},
        {.level = 5, .platform = 'A', .behind = 350, .ref = 'E', .offset = 100, .resets = std::vector<int>{P1}},
    };
    // The ref is a platform, and a gap that depends on a moved one has to wait for it. At level 2
    // platform A leaves at 204 + 100 = 304 for 469.5. Gap C is due at 322 + 100 = 422 and lands at
    // 507.5; gap B is due at 249 + 250 = 499 and lands at 541. Gap D hangs on platform D, which
    // has no rule at this level, so it goes to 412 whenever it is due.
    w.gapRules = {
        {.level = 1, .gap = 'B', .behind = 150, .ref = 'E', .offset = 48},
        {.level = 2, .gap = 'D', .behind = 300, .ref = 'D', .offset = 31},
        {.level = 2, .gap = 'C', .behind = 100, .ref = 'A', .offset = 38},
        {.level = 2, .gap = 'B', .behind = 250, .ref = 'A', .offset = 71.5f},
        {.level = 3, .gap = 'B', .behind = 350, .ref = 'A', .offset = 45},
        {.level = 4, .gap = 'C', .behind = 60, .ref = 'A', .offset = 38},
        {.level = 5, .gap = 'D', .behind = 350, .ref = 'C', .offset = 35.8f},
        {.level = 5, .gap = 'C', .behind = 150, .ref = 'E', .offset = 43},
    };
    // Each set is a ring with its own spacing. Backdrop panels at 0 and 56 show why two are
    // enough: the first goes to 112, the second then to 168, and the step stays 56 however often
    // they swap. The clouds are the one set with localX on, so their distances are not in the same
    // terms as those of the other two.
    w.scenery = {
        {.objects = {"background1", "background2"},
         .rules = {{.object = 0, .behind = 60, .ref = 1, .offset = 56}, {.object = 1, .behind = 60, .ref = 0, .offset = 56}}},
        {.objects = {"mountain1", "mountain2", "mountain3"},
         .rules = {{.object = 0, .behind = 20, .ref = 2, .offset = 15},
                   {.object = 1, .behind = 20, .ref = 0, .offset = 15},
                   {.object = 2, .behind = 20, .ref = 1, .offset = 15}}},
        {.objects = {"snow_cloud1", "snow_cloud2", "snow_cloud3"},
         .rules = {{.object = 0, .behind = 12, .ref = 2, .offset = 8},
                   {.object = 1, .behind = 12, .ref = 0, .offset = 7},
                   {.object = 2, .behind = 12, .ref = 1, .offset = 8}},
         .localX = true},
    };
    w.sceneryGate = 8;

    w.contacts = runner::worldContacts(true);
    w.defeat = {.stopClips = {"Anim_Pingu1", "Anim_Pingu2", "Anim_Pingu3", "Anim_Pingu4"},
                .squash = {100, -100}, .lower = 1, .zeroZ = true};

    // The ice ball has no window of its own and follows the yeti's. The upper bound is 10, against
    // 8 for the spider, the robot and the octopus in the other worlds.
    w.animations = {{.probe = "obstacle_iceMan",
                     .clips = {{"obstacle_iceMan", "Anim_Yati"}, {"iceball", "Anim_YatiIceBall"}},
                     .lo = -15, .hi = 10}};

    w.newBest = runner::WorldDef::NewBest::Quiet;
    return w;
}
// clang-format on
}  // namespace

const runner::WorldDef& snowScript::world() {
    // A function-local static is built when first asked for, not at program start, so callers do
    // not depend on the order in which source files are initialised.
    static const runner::WorldDef w = worlds::place("snowScript", make());
    return w;
}
