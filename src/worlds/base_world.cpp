// The base world: trees and cacti, three gap pieces, mountains and trees recycled behind, the
// dragon of level 15; the level is unlocked when the player leaves the next-level page.

#include "worlds/moveCharacter.h"

#include "worlds/world_table.h"

namespace {
using runner::ChainRule;
using runner::ContactRule;
using runner::GapRule;
using runner::LevelLayout;
using runner::Outcome;
using runner::PlatformRule;
using runner::When;

// Obstacle indices: trees 1-6 are 0-5, cacti 1-7 are 6-12.
enum { T1, T2, T3, T4, T5, T6, C1, C2, C3, C4, C5, C6, C7 };
constexpr engine::Vec3 kObstacleScale{152, 1, 194};

// The world tables keep one row a line, so that a level reads across.
// clang-format off
runner::WorldDef make() {
    // Fields not set here keep what WorldDef gives them. The lists work by position: the x values
    // of a level row, the gap heights and the letters in the rules all follow the order of these
    // names, so platform A is make_platform1 and gap B is gap23.
    runner::WorldDef w;
    w.platforms = {"make_platform1", "make_platform2", "make_platform3", "make_platform4", "make_platform5"};
    w.gaps = {"gap12", "gap23", "gap34"};
    w.home = "home";
    w.background = "background";
    w.layoutGroup = "Dragon";
    w.bindStar = false;  // the star power-up stays where the scene puts it

    // The enum above indexes this list, so adding, removing or moving a row shifts what
    // platformGroups refers to: C1 is 6, the seventh row, obstacle_cactus1. The trees name a clip
    // in their rows, the cacti do not.
    w.obstacles = {
        {.name = "obstacle_tree1", .position = {-66, 2, 0}, .scale = kObstacleScale, .clip = "Anim_Treeanim"},
        {.name = "obstacle_tree2", .position = {-11, 1, 0}, .scale = kObstacleScale, .clip = "Anim_Treeanim"},
        {.name = "obstacle_tree3", .position = {-11.4f, 4.4f, 0}, .scale = kObstacleScale, .clip = "Anim_Treeanim"},
        {.name = "obstacle_tree4", .position = {8.3f, 2.2f, 0}, .scale = kObstacleScale, .clip = "Anim_Treeanim"},
        {.name = "obstacle_tree5", .position = {29, 4.3f, 0}, .scale = kObstacleScale, .clip = "Anim_Treeanim"},
        {.name = "obstacle_tree6", .position = {13.5f, 2.2f, 0}, .scale = kObstacleScale, .clip = "Anim_Treeanim"},
        {.name = "obstacle_cactus1", .position = {-40, 2, 0.1f}, .scale = kObstacleScale},
        {.name = "obstacle_cactus2", .position = {24, 1.9f, 0.1f}, .scale = kObstacleScale},
        {.name = "obstacle_cactus3", .position = {13, 0.8f, 0.1f}, .scale = kObstacleScale},
        {.name = "obstacle_cactus4", .position = {23, 3.1f, 0.1f}, .scale = kObstacleScale},
        {.name = "obstacle_cactus5", .position = {-6, 4.1f, 0.1f}, .scale = kObstacleScale},
        {.name = "obstacle_cactus6", .position = {-15, 1.9f, 0.1f}, .scale = kObstacleScale},
        {.name = "obstacle_cactus7", .position = {37, 2.2f, 0.1f}, .scale = kObstacleScale},
    };
    // Each platform restores its own obstacles, in this order.
    w.platformGroups = {{T1, C1}, {T2, C2}, {T3, C3, C4}, {T4, T5, C5}, {T6, C6, C7}};

    w.platformY = -11;
    w.gapY = {-8.14f, -8.9f, -7.8f};
    w.gapZ = 0.47f;
    w.homeY = -8.2225f;
    // Platforms are not listed in running order: level 15 starts with E at 11.5, then A at 173, D
    // at 200, B at 312 and C at 378. Its gapY replaces one height and leaves the others, giving
    // -8.14, -10 and -7.8. It is also the one row with showGroup on, matching onlyLevel in the
    // animations, so the two have to change together.
    w.levels = {
        {.level = 11, .platforms = {67.14f, 92.5f, 176.1f, 268, 357.4f}, .gaps = {54.35f, 126.4f, 229.8f},
         .gun = engine::Vec2{210, -6.18f}, .heart = engine::Vec2{310, -6.18f}, .home = 625, .showGroup = false},
        {.level = 12, .platforms = {238.1f, 12.1f, 279, 345, 88.7f}, .gaps = {53, 135.5f, 240},
         .gun = engine::Vec2{320, -8.7f}, .heart = engine::Vec2{367, -7}, .home = 625, .showGroup = false},
        {.level = 13, .platforms = {229.7f, 92.5f, 14.6f, 347, 266.4f}, .gaps = {54.35f, 126.4f, 229.8f},
         .gun = engine::Vec2{320, -8.7f}, .heart = engine::Vec2{68, -9.4f}, .home = 642, .showGroup = false},
        {.level = 14, .platforms = {426.2f, 183.8f, 107.58f, 15.3f, 266.4f}, .gaps = {147.2f, 218, 335},
         .gun = engine::Vec2{321, -7.4f}, .heart = engine::Vec2{398, -9}, .home = 636, .showGroup = false},
        {.level = 15, .platforms = {173, 312, 378, 200, 11.5f}, .gaps = {160, 263, 81},
         .gun = engine::Vec2{221, -6.5f}, .heart = engine::Vec2{327, -10}, .home = 636, .showGroup = true,
         .gapY = {std::nullopt, -10.0f, std::nullopt}},
    };

    // A platform that has fallen `behind` units back goes to its ref's x plus offset, and the refs
    // form a chain. At level 11 E has no rule and stays at 357.4, so B goes to 435.4, C to 503.4
    // and A to 638.4. A's long 350 makes it wait: it is due at 67.14 + 350 = 417.14, after C at
    // 176.1 + 70 = 246.1. A shorter distance could place it from C's old x.
    w.platformRules = {
        {.level = 11, .platform = 'B', .behind = 45, .ref = 'E', .offset = 78},
        {.level = 11, .platform = 'C', .behind = 70, .ref = 'B', .offset = 68},
        {.level = 11, .platform = 'A', .behind = 350, .ref = 'C', .offset = 135},
        {.level = 12, .platform = 'A', .behind = 100, .ref = 'D', .offset = 145},
        {.level = 12, .platform = 'B', .behind = 400, .ref = 'A', .offset = 28},
        {.level = 12, .platform = 'C', .behind = 200, .ref = 'B', .offset = 68},
        {.level = 13, .platform = 'A', .behind = 60, .ref = 'D', .offset = 145, .zeroZ = true},
        {.level = 13, .platform = 'B', .behind = 120, .refGap = 'B', .offset = 50, .zeroZ = true},
        {.level = 13, .platform = 'E', .behind = 150, .ref = 'B', .offset = 66},
        {.level = 14, .platform = 'D', .behind = 100, .ref = 'A', .offset = 13, .zeroZ = true},
        {.level = 14, .platform = 'B', .behind = 120, .ref = 'D', .offset = 92, .zeroZ = true},
        {.level = 14, .platform = 'C', .behind = 350, .ref = 'B', .offset = 66, .zeroZ = true},
        {.level = 15, .platform = 'E', .behind = 100, .ref = 'C', .offset = 62, .zeroZ = true},
        {.level = 15, .platform = 'A', .behind = 120, .ref = 'E', .offset = 145, .zeroZ = true},
        {.level = 15, .platform = 'B', .behind = 150, .ref = 'A', .offset = 10},
    };
    // Here ref is a platform, not another gap. At level 12 platform A has moved to 345 + 145 =
    // 490, so the offset of -20 puts gap B at 470. At level 13 gap B is due at 176.4, before
    // platform B at 212.5, because that platform takes its place from the gap: 472 + 50 = 522.
    w.gapRules = {
        {.level = 11, .gap = 'B', .behind = 300, .ref = 'C', .offset = 32},
        {.level = 12, .gap = 'B', .behind = 300, .ref = 'A', .offset = -20},
        {.level = 13, .gap = 'B', .behind = 50, .ref = 'D', .offset = 125},
        {.level = 15, .gap = 'B', .behind = 150, .ref = 'E', .offset = 45},
    };
    // Each set is a ring in which an object follows the one before it and object 0 follows the
    // last. With mountain4 at 60, mountain1 goes to 76 and mountain2 then to 91.8.
    w.scenery = {
        {.objects = {"mountain1", "mountain2", "mountain3", "mountain4"},
         .rules = {{.object = 0, .behind = 20, .ref = 3, .offset = 16, .yzFrom = 0},
                   {.object = 1, .behind = 20, .ref = 0, .offset = 15.8f, .yzFrom = 1},
                   {.object = 2, .behind = 20, .ref = 1, .offset = 16, .yzFrom = 2},
                   {.object = 3, .behind = 20, .ref = 2, .offset = 15.8f, .yzFrom = 2}}},
        {.objects = {"tree1", "tree2", "tree3", "tree4"},
         .rules = {{.object = 0, .behind = 20, .ref = 3, .offset = 16, .yzFrom = 0},
                   {.object = 1, .behind = 20, .ref = 0, .offset = 15, .yzFrom = 0},
                   {.object = 2, .behind = 20, .ref = 1, .offset = 16, .yzFrom = 0},
                   {.object = 3, .behind = 20, .ref = 2, .offset = 15.8f, .yzFrom = 0}}},
    };
    w.sceneryGate = 10;

    // Conditional rows stand before the Always row of the same tag, which is their fallback: obst1
    // met while standing gives StarKillOrDeath, otherwise Defeat.
    w.contacts = {
        {"obst1", When::Standing, Outcome::StarKillOrDeath},
        {"obst1", When::Always, Outcome::Defeat},
        {"obst2", When::Always, Outcome::StarKillSquashOrDeath},
        {"obst3", When::NoneOrAbove, Outcome::Defeat},
        {"obst3", When::Always, Outcome::StarKillOrDeath},
        {"roof", When::Always, Outcome::Roof},
        {"lower_roof", When::Always, Outcome::LowerRoof},
        {"home", When::Always, Outcome::Home},
    };
    w.defeat = {.stopClips = {"Anim_Treeanim"}, .squash = {100, -100}, .lower = 0.5f};
    w.roofPushOnNone = false;

    w.animations = {{.probe = "obstacle_Dragon",
                     .clips = {{"obstacle_Dragon", "Anim_Dragon"}, {"fireball", "Anim_Fireanim"}},
                     .lo = -15, .hi = 8, .onlyLevel = 15}};

    w.fallAtLine = true;
    w.cameraLead = 6;
    w.continueLift = 9;
    w.unlockAtGoal = false;
    w.newBest = runner::WorldDef::NewBest::HostBoard;
    return w;
}
// clang-format on
}  // namespace

const runner::WorldDef& moveCharacter::world() {
    // Built on the first call and kept for the whole process, so references to it stay valid.
    static const runner::WorldDef w = worlds::place("moveCharacter", make());
    return w;
}
