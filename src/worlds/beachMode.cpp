// The beach world: crabs, scorpions, turtles and an octopus, no gap pieces and no recycled
// scenery; it runs at 7 units a second, and the goal of level 25 ends the game.

#include "worlds/beachMode.h"

#include "runner/runnerHandlers.h"
#include "worlds/world_table.h"

// False as in the night world; the base, rain and snow worlds pass true.
const engine::HandlerTable<beachMode> beachMode::handlers =
    runner::runnerHandlers<beachMode>(false);

namespace {
// These values are positions in w.obstacles, so both lists must keep the same order: TURTLE1 is 7,
// the eighth row, and OCTOPUS is 10, the last.
enum { CRAB1, CRAB2, CRAB3, CRAB4, SCORP1, SCORP2, SCORP3, TURTLE1, TURTLE2, TURTLE3, OCTOPUS };
constexpr engine::Vec3 kShore{-35.5f, -0.9f, 0};

// The world tables keep one row a line, so that a level reads across.
// clang-format off
runner::WorldDef make() {
    runner::WorldDef w;
    w.platforms = {"snow_platform1", "snow_platform2", "snow_platform3", "snow_platform4"};
    w.home = "snow_home";
    w.background = "background1";

    const engine::Vec3 crab{220, 1, 200}, scorpion{180, 1, 140}, turtle{250, 1, 160};
    const engine::Vec3 turtleAt{-35.5f, -0.9f, 0.3f};
    // Crabs and scorpions share one starting position. The turtles take the same x and y with z at
    // 0.3, so changing kShore does not move them.
    w.obstacles = {
        {.name = "obstacle_crab1", .position = kShore, .scale = crab},
        {.name = "obstacle_crab2", .position = kShore, .scale = crab},
        {.name = "obstacle_crab3", .position = kShore, .scale = crab},
        {.name = "obstacle_crab4", .position = kShore, .scale = crab},
        {.name = "obstacle_scorpion1", .position = kShore, .scale = scorpion},
        {.name = "obstacle_scorpion2", .position = kShore, .scale = scorpion},
        {.name = "obstacle_scorpion3", .position = kShore, .scale = scorpion},
        {.name = "obstacle_Turtle1", .position = turtleAt, .scale = turtle},
        {.name = "obstacle_Turtle2", .position = turtleAt, .scale = turtle},
        {.name = "obstacle_Turtle3", .position = turtleAt, .scale = turtle},
        {.name = "obstacle_octopus", .position = {58, 2.3f, 0}, .scale = {250, 1, 303}, .positionOf = "Octopus"},
    };
    // One group per platform, in the order of w.platforms, and each obstacle appears in exactly
    // one group. The rules below give no resets of their own, so a new obstacle has to be entered
    // here as well as in the list above.
    w.platformGroups = {{CRAB1, SCORP1}, {CRAB2, SCORP2, TURTLE1}, {CRAB3, SCORP3, TURTLE2}, {CRAB4, OCTOPUS, TURTLE3}};

    w.platformY = -11;
    w.homeY = -7.3f;
    w.levels = {
        {.level = 21, .platforms = {12.4f, 78.4f, 190.3f, 286.6f}, .gun = engine::Vec2{268, -9.5f},
         .star = engine::Vec2{181, -8}, .heart = engine::Vec2{89, -10}, .home = 653},
        {.level = 22, .platforms = {218.6f, -3, 301.5f, 108.6f}, .gun = engine::Vec2{79, -9.5f},
         .star = engine::Vec2{317, -9}, .heart = engine::Vec2{293, -7.5f}, .home = 663},
        {.level = 23, .platforms = {315, 92.7f, 13, 205.6f}, .gun = engine::Vec2{178, -8.2f},
         .star = engine::Vec2{265, -8.5f}, .heart = engine::Vec2{213, -8.9f}, .home = 664},
        {.level = 24, .platforms = {316, 203, 124, 13}, .gun = engine::Vec2{19, -8},
         .star = engine::Vec2{245, -8.5f}, .heart = engine::Vec2{353, -10}, .home = 685},
        {.level = 25, .platforms = {110.7f, -3, 195, 293}, .gun = engine::Vec2{216, -5},
         .star = engine::Vec2{355, -7.8f}, .heart = engine::Vec2{263, -10}, .home = 680},
    };

    // Levels 23 and 25 have refs that lead back to themselves, so the distances decide the result.
    // At level 23 C is due at 13 + 300 = 313 and goes to A's 315 + 83.2 = 398.2; D then goes to
    // 494.2 and A to 604.5. C would next be due at 698.2, past the goal at 664. With a much
    // shorter distance it would jump again from A's new place and land at 687.7.
    w.platformRules = {
        {.level = 21, .platform = 'A', .behind = 150, .ref = 'D', .offset = 110},
        {.level = 21, .platform = 'C', .behind = 150, .ref = 'A', .offset = 83.4f},
        {.level = 21, .platform = 'B', .behind = 300, .ref = 'C', .offset = 80},
        {.level = 22, .platform = 'B', .behind = 150, .ref = 'C', .offset = 78.2f},
        {.level = 22, .platform = 'A', .behind = 150, .ref = 'B', .offset = 111},
        {.level = 22, .platform = 'D', .behind = 300, .ref = 'A', .offset = 81.9f},
        {.level = 23, .platform = 'C', .behind = 300, .ref = 'A', .offset = 83.2f},
        {.level = 23, .platform = 'D', .behind = 200, .ref = 'C', .offset = 96},
        {.level = 23, .platform = 'A', .behind = 150, .ref = 'D', .offset = 110.3f},
        {.level = 24, .platform = 'D', .behind = 150, .ref = 'A', .offset = 82.6f},
        {.level = 24, .platform = 'B', .behind = 200, .ref = 'D', .offset = 94.8f},
        {.level = 24, .platform = 'C', .behind = 350, .ref = 'B', .offset = 114},
        {.level = 25, .platform = 'B', .behind = 300, .ref = 'D', .offset = 97.2f},
        {.level = 25, .platform = 'D', .behind = 150, .ref = 'B', .offset = 113.5f},
        {.level = 25, .platform = 'A', .behind = 450, .ref = 'D', .offset = 111.3f},
    };
    w.sceneryGate = 0;  // no scenery to recycle

    w.contacts = runner::worldContacts(true);
    w.defeat = {.stopClips = {"Anim_crab", "Anim_Turtle"}, .squash = {150, -40}, .lower = 0.3f};

    // Scorpions play the turtles' clip, so the Anim_Turtle entry in stopClips covers both kinds.
    // The names are string literals, which outlive the loop, so a row can hold on to the pointer.
    for (const char* o : {"obstacle_Turtle1", "obstacle_Turtle2", "obstacle_Turtle3", "obstacle_scorpion1",
                          "obstacle_scorpion2", "obstacle_scorpion3"})
        w.animations.push_back({.probe = o, .clips = {{o, "Anim_Turtle"}}, .lo = -6, .hi = 8});
    // One probe drives two clips: the octopus's position decides for the bubble as well, so the
    // pair starts together. Its window of -15 to 8 opens earlier than the turtles' -6 to 8.
    w.animations.push_back({.probe = "obstacle_octopus",
                            .clips = {{"obstacle_octopus", "Anim_octopus"}, {"obstacle_bubble", "Anim_bubble"}},
                            .lo = -15, .hi = 8});

    w.runSpeed = 7;
    // This has to stay the highest level of the rows above: a level added after 25 would lie
    // beyond the end of the game.
    w.gameEndLevel = 25;
    w.nextButton = "btn_nextLevel";
    w.replayAfterPanel = true;
    return w;
}
// clang-format on
}  // namespace

const runner::WorldDef& beachMode::world() {
    // The table is built once, on the first call. The string has to match the runner class, since
    // that is the name by which a world is looked up.
    static const runner::WorldDef w = worlds::place("beachMode", make());
    return w;
}
