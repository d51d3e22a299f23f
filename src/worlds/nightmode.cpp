// The night world: cats and a robot, three gap pieces, two mountains, an animated backdrop and
// the cat sound while a cat is near. It holds a grounded character down at 5 units a second,
// stops the camera 5 units before the goal, and a second star does not extend star power.

#include "worlds/nightmode.h"

#include <limits>

#include "runner/runnerHandlers.h"
#include "worlds/world_table.h"

const engine::HandlerTable<nightmode> nightmode::handlers =
    runner::runnerHandlers<nightmode>(false);

namespace {
// Positions in w.obstacles, used by the resets of the platform rules: CAT1 is row 0 and ROBOT row
// 4. Reordering the obstacles without this enum would restore the wrong ones.
enum { CAT1, CAT2, CAT3, CAT4, ROBOT };
constexpr engine::Vec3 kCatScale{230, 1, 230};
// As window bounds, minus and plus infinity hold every finite distance, so the backdrop's clip is
// never out of range.
constexpr float kAlways = std::numeric_limits<float>::infinity();

// The world tables keep one row a line, so that a level reads across.
// clang-format off
runner::WorldDef make() {
    runner::WorldDef w;
    w.platforms = {"night_platform1", "night_platform2", "night_platform3", "night_platform4"};
    w.gaps = {"night_gap12", "night_gap23", "night_gap34"};
    w.home = "snow_home";
    w.background = "night_background";

    w.obstacles = {
        {.name = "obstacle_cat1", .position = {0, -0.1f, 0}, .scale = kCatScale},
        {.name = "obstacle_cat2", .position = {0, -0.1f, 0}, .scale = kCatScale},
        {.name = "obstacle_cat3", .position = {0, -0.1f, 0}, .scale = kCatScale},
        {.name = "obstacle_cat4", .position = {0, -0.1f, 0}, .scale = kCatScale},
        {.name = "obstacle_robot", .position = {45, 2.5f, -0.1f}, .scale = {250, 1, 315}, .positionOf = "Robot"},
    };

    w.platformY = -11;
    w.gapY = {-5.82f, -4.07f, -7.6f};
    w.gapZ = 0;
    w.homeY = -6.7f;
    // Letters follow the columns, not the running order: at level 17 the run meets B at 10.4, D at
    // 102.3, A at 208.3 and C at 275. Each row needs four platforms and three gaps to match the
    // name lists above.
    w.levels = {
        {.level = 16, .platforms = {12, 102, 183, 279.5f}, .gaps = {57.6f, 156.5f, 250},
         .gun = engine::Vec2{273, -8}, .star = engine::Vec2{181, -7.5f}, .heart = engine::Vec2{250, -7.6f}, .home = 547},
        {.level = 17, .platforms = {208.3f, 10.4f, 275, 102.3f}, .gaps = {160, 64.5f, 254.2f},
         .gun = engine::Vec2{84, -9}, .star = engine::Vec2{303, -5.7f}, .heart = engine::Vec2{331, -6}, .home = 629},
        {.level = 18, .platforms = {300, 106.2f, -4.5f, 182}, .gaps = {60, 251.5f, 150.5f},
         .gun = engine::Vec2{177, -9}, .star = engine::Vec2{277, -9}, .heart = engine::Vec2{313, -9}, .home = 619},
        {.level = 19, .platforms = {300, 196, 83, 3.4f}, .gaps = {149.2f, 251.5f, 62},
         .gun = engine::Vec2{29, -5.5f}, .star = engine::Vec2{199, -5.7f}, .heart = engine::Vec2{-2, -9}, .home = 657},
        {.level = 20, .platforms = {103, 11, 169.2f, 287}, .gaps = {54, 248, 149},
         .gun = engine::Vec2{271, -7.6f}, .star = engine::Vec2{149, -7.2f}, .heart = engine::Vec2{383, -9}, .home = 651},
    };

    // Takes the resets by value and moves them into the rule, so the short calls below can pass a
    // braced list. There are no platformGroups in this world; the obstacles to restore are named
    // rule by rule.
    auto rule = [](int level, char p, float behind, char ref, float offset, std::vector<int> resets) {
        return runner::PlatformRule{.level = level, .platform = p, .behind = behind, .ref = ref,
                                    .offset = offset, .resets = std::move(resets)};
    };
    // Each jump builds on the one before. At level 16 A goes to 279.5 + 115 = 394.5, C to 449.5
    // and D to 564.5. D serves as A's ref and later moves itself, so A has to go first: it is due
    // at 12 + 250 = 262, D only at 279.5 + 250 = 529.5. The last jump of A at level 19 passes an
    // empty list, where A's other rules name CAT1.
    w.platformRules = {
        rule(16, 'A', 250, 'D', 115, {CAT1}),       rule(16, 'C', 200, 'A', 55, {CAT4}),
        rule(16, 'D', 250, 'C', 115, {ROBOT}),      rule(17, 'B', 100, 'C', 92, {CAT2, CAT3}),
        rule(17, 'A', 200, 'B', 101, {CAT1}),       rule(17, 'D', 350, 'A', 96, {ROBOT}),
        rule(18, 'C', 150, 'A', 76, {CAT4}),        rule(18, 'D', 250, 'C', 85, {ROBOT}),
        rule(18, 'A', 150, 'D', 90, {CAT1}),        rule(19, 'C', 220, 'A', 55, {CAT4}),
        rule(19, 'B', 200, 'C', 92.6f, {CAT2, CAT3}), rule(19, 'D', 450, 'B', 65.3f, {ROBOT}),
        rule(19, 'A', 250, 'D', 89, {}),            rule(20, 'B', 100, 'D', 107.6f, {CAT2, CAT3}),
        rule(20, 'A', 300, 'B', 104, {CAT1}),       rule(20, 'D', 200, 'A', 67, {ROBOT}),
    };
    // Gap and platform letters are separate: at level 16 gap C follows platform C. That platform
    // leaves at 183 + 200 = 383 for 449.5, and the gap is due at 250 + 150 = 400, so it lands at
    // 514.8. A gap distance below 133 would make it go first and be placed from the platform's old
    // 183.
    w.gapRules = {
        {.level = 16, .gap = 'B', .behind = 150, .ref = 'D', .offset = 67.5f},
        {.level = 16, .gap = 'C', .behind = 150, .ref = 'C', .offset = 65.3f},
        {.level = 16, .gap = 'A', .behind = 400, .ref = 'C', .offset = 75.6f},
        {.level = 17, .gap = 'B', .behind = 300, .ref = 'B', .offset = 55},
        {.level = 17, .gap = 'C', .behind = 200, .ref = 'A', .offset = 46},
        {.level = 17, .gap = 'A', .behind = 300, .ref = 'A', .offset = 56},
        {.level = 18, .gap = 'A', .behind = 200, .ref = 'A', .offset = 46},
        {.level = 18, .gap = 'B', .behind = 300, .ref = 'D', .offset = 68},
        {.level = 20, .gap = 'A', .behind = 250, .ref = 'D', .offset = 58.7f},
        {.level = 20, .gap = 'B', .behind = 150, .ref = 'B', .offset = 56.1f},
    };
    // The two mountains take turns: with them at 0 and 16, the first goes to 32, then the second
    // to 48, so the spacing stays 16.
    w.scenery = {{.objects = {"mountain1", "mountain2"},
                  .rules = {{.object = 0, .behind = 17, .ref = 1, .offset = 16},
                            {.object = 1, .behind = 17, .ref = 0, .offset = 16}}}};
    w.platformGate = 10;  // within 10 units of the goal nothing but the mountains moves
    // Smaller than platformGate, so the mountains are still recycled between 10 and 8 units from
    // the goal.
    w.sceneryGate = 8;

    w.contacts = runner::worldContacts(true);
    w.defeat = {.stopClips = {"Anim_cat"}, .squash = {200, -50}, .lower = 0.5f};
    w.burstRotation = {0, 90, 5};

    w.animations = {
        {.probe = "night_background", .clips = {{"night_background", "Anim_Background"}}, .lo = -kAlways, .hi = kAlways},
    };
    // Each cat is its own probe, so the clip and the sound depend on that cat alone. The upper
    // bound is inclusive: a cat at exactly 4 still counts.
    for (const char* cat : {"obstacle_cat1", "obstacle_cat2", "obstacle_cat3", "obstacle_cat4"})
        w.animations.push_back({.probe = cat, .clips = {{cat, "Anim_cat"}}, .lo = -1, .hi = 4, .hiInclusive = true,
                                .catSound = true});
    w.animations.push_back({.probe = "obstacle_robot",
                            .clips = {{"obstacle_robot", "Anim_robot"}, {"lazer", "Anim_lazer"}}, .lo = -15, .hi = 8});
    // The windows are tested while the obstacles are still in their old places, so a cat or the
    // robot on a platform that jumps this frame is judged by where it was.
    w.animationsBeforeRecycling = true;

    w.groundedFloor = -5;
    // Together with the inclusive flag below, a value of exactly -1 counts as a landing too.
    w.landingBelow = -1;
    w.landingInclusive = true;
    w.cameraStop = 5;
    w.secondStarExtends = false;
    w.replayAfterPanel = true;
    w.fallReplayFirst = true;
    return w;
}
// clang-format on
}  // namespace

const runner::WorldDef& nightmode::world() {
    // Later calls return this same object without running make() again.
    static const runner::WorldDef w = worlds::place("nightmode", make());
    return w;
}
