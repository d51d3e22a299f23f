// The rain world: snakes and a spider, no gap pieces, fog banks and four mountains recycled, a
// backdrop animated at random moments; the goal unlocks the next level at once.

#include "worlds/rainingmode.h"

#include <cmath>

#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/settings/settings.h"
#include "runner/runnerHandlers.h"
#include "state/options.h"
#include "worlds/world_table.h"

const engine::HandlerTable<rainingmode> rainingmode::handlers =
    runner::runnerHandlers<rainingmode>(true);

namespace {
// Row numbers in w.obstacles: S1 is 0 and SPIDER is 4. The resets below use them, so the two lists
// have to keep the same order.
enum { S1, S2, S3, S4, SPIDER };
constexpr engine::Vec3 kSnakeScale{380, 1, 230};
constexpr float kWaitFrom = 2, kWaitTo = 8;

// The world tables keep one row a line, so that a level reads across.
// clang-format off
runner::WorldDef make() {
    runner::WorldDef w;
    w.platforms = {"rain_platform1", "rain_platform2", "rain_platform3", "rain_platform4"};
    w.home = "snow_home";
    w.background = "rain_background1";

    w.obstacles = {
        {.name = "obstacle_Snake1", .position = {0, 0, 0}, .scale = kSnakeScale, .clip = "Anim_Snake"},
        {.name = "obstacle_Snake2", .position = {0, -0.1f, 0}, .scale = kSnakeScale, .clip = "Anim_Snake"},
        {.name = "obstacle_Snake3", .position = {0, -0.1f, 0}, .scale = kSnakeScale, .clip = "Anim_Snake"},
        {.name = "obstacle_Snake4", .position = {0, 0, 0}, .scale = kSnakeScale, .clip = "Anim_Snake"},
        {.name = "obstacle_spider", .position = {0, -0.7f, 0}, .scale = {400, 1, 280}, .clip = "Anim_Spider"},
    };

    w.platformY = -11;
    w.homeY = -9.3f;
    w.levels = {
        {.level = 6, .platforms = {-7, 111, 203.6f, 263}, .gun = engine::Vec2{247, -8.5f},
         .star = engine::Vec2{168, -8.9f}, .heart = engine::Vec2{152, -8}, .home = 610},
        {.level = 7, .platforms = {175.8f, 10.6f, 306.7f, 82.9f}, .gun = engine::Vec2{247, -8.5f},
         .star = engine::Vec2{168, -8.9f}, .heart = engine::Vec2{192, -9.2f}, .home = 633},
        {.level = 8, .platforms = {256, 90, 24, 163.2f}, .gun = engine::Vec2{215, -9},
         .star = engine::Vec2{188, -7.4f}, .heart = engine::Vec2{250, -9}, .home = 638},
        {.level = 9, .platforms = {257, 196, 129.3f, 5}, .gun = engine::Vec2{17, -6.5f},
         .star = engine::Vec2{190, -8.9f}, .heart = engine::Vec2{320, -7.8f}, .home = 619},
        {.level = 10, .platforms = {71.5f, 10.6f, 201.8f, 262}, .gun = engine::Vec2{247, -8.5f},
         .star = engine::Vec2{227, -8.3f}, .heart = engine::Vec2{288, -8}, .home = 641},
    };

    auto rule = [](int level, char p, float behind, char ref, float offset, std::vector<int> resets) {
        return runner::PlatformRule{.level = level, .platform = p, .behind = behind, .ref = ref,
                                    .offset = offset, .resets = std::move(resets)};
    };
    // Every rule for D restores both S4 and SPIDER, as the two share that platform. At level 10 B
    // and D refer to each other: B leaves first, at 10.6 + 300 = 310.6, for 262 + 112 = 374, then
    // D at 412 for 446.7, and A follows to 541. Swapping the order of those distances would change
    // all three places.
    w.platformRules = {
        rule(6, 'A', 150, 'D', 94.2f, {S1}),  rule(6, 'C', 150, 'A', 131.2f, {S3}),
        rule(6, 'B', 300, 'C', 65.7f, {S2}),  rule(7, 'B', 150, 'C', 65.3f, {S2}),
        rule(7, 'A', 150, 'B', 60.8f, {S1}),  rule(7, 'D', 300, 'A', 112.2f, {S4, SPIDER}),
        rule(8, 'C', 150, 'A', 131.6f, {S3}), rule(8, 'D', 200, 'C', 60, {S4, SPIDER}),
        rule(8, 'A', 150, 'D', 92.5f, {S1}),  rule(9, 'D', 150, 'A', 112.7f, {S4, SPIDER}),
        rule(9, 'B', 200, 'D', 110.9f, {S2}), rule(9, 'C', 350, 'B', 92.2f, {S3}),
        rule(10, 'B', 300, 'D', 112, {S2}),   rule(10, 'D', 150, 'B', 72.7f, {S4, SPIDER}),
        rule(10, 'A', 350, 'D', 94.3f, {S1}),
    };
    // Both sets are rings in which object 0 follows the last one. A full round carries a mountain
    // 8 + 9.5 + 9.5 + 9.5 = 36.5 units on, while the two fog banks alternate in steps of 15.
    w.scenery = {
        {.objects = {"fog1", "fog2"},
         .rules = {{.object = 0, .behind = 19, .ref = 1, .offset = 15}, {.object = 1, .behind = 19, .ref = 0, .offset = 15}}},
        {.objects = {"mountain1", "mountain2", "mountain3", "mountain4"},
         .rules = {{.object = 0, .behind = 12, .ref = 3, .offset = 8},
                   {.object = 1, .behind = 12, .ref = 0, .offset = 9.5f},
                   {.object = 2, .behind = 12, .ref = 1, .offset = 9.5f},
                   {.object = 3, .behind = 12, .ref = 2, .offset = 9.5f}}},
    };
    w.sceneryGate = 10;

    w.contacts = runner::worldContacts(false);
    w.defeat = {.stopClips = {"Anim_Snake"}, .squash = {300, -50}, .lower = 0.5f};

    // The spider is the probe for its net as well, so both clips depend on the spider's distance.
    w.animations = {{.probe = "obstacle_spider",
                     .clips = {{"obstacle_spider", "Anim_Spider"}, {"spider_net", "Anim_spiderNte"}},
                     .lo = -15, .hi = 8}};
    w.animationsBeforeRecycling = true;
    return w;
}
// clang-format on
}  // namespace

const runner::WorldDef& rainingmode::world() {
    static const runner::WorldDef w = worlds::place("rainingmode", make());
    return w;
}

// Many instances wait side by side and the earliest end wins, so the backdrop tends to restart
// nearer 2 seconds than 8.
engine::Routine rainingmode::background() {
    const double started = engine().time().time;
    ran = engine().random().range(kWaitFrom, kWaitTo);
    // The key's second half counts steps of 1/60 s, rounded up: a wait of 2.51 s is 150.6 steps
    // and becomes 151. Taking off 1e-9 first keeps a wait that is a whole number of steps, such as
    // 2.5 s or 150, from being pushed to the next by rounding error. One start time can therefore
    // have no more than 361 keys, from 120 to 480.
    const std::pair<double, int64_t> key{started, int64_t(std::ceil(ran / kResolution - 1e-9))};
    if (!pending_.emplace(key, 0).second) co_return;  // one already ends then
    co_await engine::wait(ran);
    // Uses the local key because later instances have overwritten ran during the wait. It goes
    // before the state check, so an instance that ends outside play also gives up its entry.
    pending_.erase(key);
    if (gamestate == PLAY) {
        if (obj_back) {
            // With reduce motion the squall comes without its sheet lightning.
            if (auto* flash = obj_back->child("flash"))
                flash->setActive(
                    !options::read(engine().require<engine::Settings>(), options::kReduceMotion));
            if (auto* a = obj_back->get<engine::Animation>()) a->play("Anim_Rain_Background");
        }
        // The other instances are stopped in mid-wait and never reach their own erase. Without
        // this their entries would stay and could turn away new instances with the same key. It
        // happens even when there is no backdrop object.
        pending_.clear();
        stopRoutine("background");
    }
}

void rainingmode::afterCamera() {
    // The name must be the one background() passes to stopRoutine, or the waiting instances would
    // not be stopped. Starting one here each frame is also what begins the next round after a
    // stop.
    startRoutine("background", background());
}
