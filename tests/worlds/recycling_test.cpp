// Track recycling of the four worlds: the platform rules with their obstacle resets, the gap
// rules, the scenery chains, the pace of one platform and one gap a frame, and the zones before
// the goal in which things stay put.
//
// The run stays paused: the rules depend on positions only, so the tests put camera and
// character where they need them and run one frame.

#include <optional>

#include "platform/anim/animation.h"
#include "platform/physics/box_collider.h"
#include "support/world_fixture.h"

namespace worldtest {
namespace {

using W = WorldId;
using engine::Vec3;

// What a reset puts back: the obstacle's collider, the position of the obstacle or of its group,
// its scale, and the clip it plays (none: the reset starts none).
struct ResetState {
    const char* obstacle;
    const char* placed;  // the obstacle itself, or its group
    Vec3 position, scale;
    const char* clip;
    // The world's animation step, after the recycling in the same frame, decides the clip.
    bool windowDriven = false;
};

const ResetState& resetOf(const std::string& obstacle) {
    static const Vec3 penguin{152, 1, 194}, snake{380, 1, 230}, cat{230, 1, 230};
    static const Vec3 shore{-35.5f, -0.9f, 0};
    static const std::vector<ResetState> all = {
        {"obstacle_pingu1", "obstacle_pingu1", {-76.5f, -2.9f, 0}, penguin, "Anim_Pingu1"},
        {"obstacle_pingu2", "obstacle_pingu2", {0, 0, 0}, penguin, "Anim_Pingu2"},
        {"obstacle_pingu3", "obstacle_pingu3", {63.5f, -2.5f, 0}, penguin, "Anim_Pingu4"},
        {"obstacle_pingu4", "obstacle_pingu4", {63.5f, -2.5f, 0}, penguin, "Anim_Pingu4"},
        {"obstacle_iceMan", "Yati", {20, 10, 0}, {280, 1, 319}, "Anim_Yati", true},
        {"obstacle_Snake1", "obstacle_Snake1", {0, 0, 0}, snake, "Anim_Snake"},
        {"obstacle_Snake2", "obstacle_Snake2", {0, -0.1f, 0}, snake, "Anim_Snake"},
        {"obstacle_Snake3", "obstacle_Snake3", {0, -0.1f, 0}, snake, "Anim_Snake"},
        {"obstacle_Snake4", "obstacle_Snake4", {0, 0, 0}, snake, "Anim_Snake"},
        {"obstacle_spider", "obstacle_spider", {0, -0.7f, 0}, {400, 1, 280}, "Anim_Spider"},
        {"obstacle_cat1", "obstacle_cat1", {0, -0.1f, 0}, cat, nullptr},
        {"obstacle_cat2", "obstacle_cat2", {0, -0.1f, 0}, cat, nullptr},
        {"obstacle_cat3", "obstacle_cat3", {0, -0.1f, 0}, cat, nullptr},
        {"obstacle_cat4", "obstacle_cat4", {0, -0.1f, 0}, cat, nullptr},
        {"obstacle_robot", "Robot", {45, 2.5f, -0.1f}, {250, 1, 315}, nullptr},
        {"obstacle_crab1", "obstacle_crab1", shore, {220, 1, 200}, nullptr},
        {"obstacle_crab2", "obstacle_crab2", shore, {220, 1, 200}, nullptr},
        {"obstacle_crab3", "obstacle_crab3", shore, {220, 1, 200}, nullptr},
        {"obstacle_crab4", "obstacle_crab4", shore, {220, 1, 200}, nullptr},
        {"obstacle_scorpion1", "obstacle_scorpion1", shore, {180, 1, 140}, nullptr},
        {"obstacle_scorpion2", "obstacle_scorpion2", shore, {180, 1, 140}, nullptr},
        {"obstacle_scorpion3", "obstacle_scorpion3", shore, {180, 1, 140}, nullptr},
        {"obstacle_Turtle1", "obstacle_Turtle1", {-35.5f, -0.9f, 0.3f}, {250, 1, 160}, nullptr},
        {"obstacle_Turtle2", "obstacle_Turtle2", {-35.5f, -0.9f, 0.3f}, {250, 1, 160}, nullptr},
        {"obstacle_Turtle3", "obstacle_Turtle3", {-35.5f, -0.9f, 0.3f}, {250, 1, 160}, nullptr},
        {"obstacle_octopus", "Octopus", {58, 2.3f, 0}, {250, 1, 303}, nullptr},
    };
    for (auto& r : all)
        if (obstacle == r.obstacle) return r;
    throw std::runtime_error("no reset for " + obstacle);
}

class Recycling : public WorldTest {
  protected:
    // As a defeat and a star kill leave an obstacle: collider off, squashed, moved, clips
    // stopped, switched off.
    void wreck(const std::string& obstacle) {
        auto& o = obj(obstacle);
        o.get<engine::BoxCollider>()->setEnabled(false);
        o.transform().setLocalScale({1, 1, 1});
        obj(resetOf(obstacle).placed).transform().setLocalPosition({5, 5, 5});
        if (auto* a = o.get<engine::Animation>()) a->stop();
        o.setActive(false);
    }
    void expectRestored(const std::string& obstacle) {
        const ResetState& r = resetOf(obstacle);
        auto& o = obj(obstacle);
        EXPECT_TRUE(o.activeInHierarchy()) << obstacle << " is switched on again";
        EXPECT_TRUE(o.get<engine::BoxCollider>()->enabled()) << obstacle << " collider";
        Vec3 p = obj(r.placed).transform().localPosition(), s = o.transform().localScale();
        EXPECT_FLOAT_EQ(p.x, r.position.x) << r.placed;
        EXPECT_FLOAT_EQ(p.y, r.position.y) << r.placed;
        EXPECT_FLOAT_EQ(p.z, r.position.z) << r.placed;
        EXPECT_FLOAT_EQ(s.x, r.scale.x) << obstacle << " scale";
        EXPECT_FLOAT_EQ(s.y, r.scale.y) << obstacle << " scale";
        EXPECT_FLOAT_EQ(s.z, r.scale.z) << obstacle << " scale";
        auto* a = o.get<engine::Animation>();
        // Switching an obstacle on plays its own clip (scene data), not the reset.
        const bool decidedElsewhere = r.windowDriven || (!r.clip && !a->playAutomatically.empty());
        if (decidedElsewhere) return;
        if (r.clip)
            EXPECT_TRUE(a->isPlaying(r.clip)) << obstacle << " plays " << r.clip;
        else
            EXPECT_FALSE(a->isPlaying()) << obstacle << ": this reset plays no clip";
    }
    // A frame with the target behind the camera by exactly `behind`, in which it must stay at
    // x 0, and one with it behind by more.
    void passBehind(const std::string& target, float behind) {
        placeView(behind);
        frames(1);
        EXPECT_EQ(localX(target), 0) << "behind by exactly " << behind << " is not behind by more";
        placeView(behind + 0.5f);
        frames(1);
    }
    // The platforms spread far ahead, every gap farther still.
    void clearAhead(W w, int level) {
        launchWorld(w, level);
        spread();
        for (auto& g : world().gaps)
            setLocalX(g, 90000);
    }
    int letter(char c) { return c - 'A'; }
    const std::string& platformName(char c) { return world().platforms[size_t(letter(c))]; }
    const std::string& gapName(char c) { return world().gaps[size_t(letter(c))]; }
};

struct PlatformRuleCase {
    W world;
    int level;
    char platform;
    float behind;
    char ref;
    float offset;
    std::vector<std::string> resets;
    std::vector<std::string> untouched = {};  // obstacles on the platform that the rule leaves
};

class PlatformRule : public Recycling, public ::testing::WithParamInterface<PlatformRuleCase> {};

TEST_P(PlatformRule, ReusesThePlatformStrictlyBehindAtReferencePlusOffsetWithItsObstaclesReset) {
    const PlatformRuleCase& r = GetParam();
    launchWorld(r.world, r.level);
    spread();
    const std::string& target = platformName(r.platform);
    obj(target).transform().setLocalPosition({0, -11, 0.3f});
    for (auto& o : r.resets)
        wreck(o);
    for (auto& o : r.untouched)
        wreck(o);

    passBehind(target, r.behind);
    Vec3 p = obj(target).transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, spreadX(letter(r.ref)) + r.offset);
    EXPECT_FLOAT_EQ(p.y, -11);
    EXPECT_FLOAT_EQ(p.z, 0.3f) << "a reused platform keeps its local z";
    for (auto& o : r.resets)
        expectRestored(o);
    for (auto& o : r.untouched) {
        EXPECT_TRUE(obj(o).activeInHierarchy()) << o << " is switched on with its platform";
        EXPECT_FALSE(obj(o).get<engine::BoxCollider>()->enabled())
            << o << " is not reset by this rule";
        EXPECT_FLOAT_EQ(obj(o).transform().localScale().x, 1) << o << " is not reset by this rule";
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rules, PlatformRule, ::testing::Values(
    PlatformRuleCase{W::Snow, 1, 'B', 100, 'E', 82.8f, {"obstacle_pingu2"}},
    PlatformRuleCase{W::Snow, 1, 'D', 120, 'B', 68.3f, {"obstacle_pingu4"}},
    PlatformRuleCase{W::Snow, 1, 'A', 400, 'D', 60, {"obstacle_pingu1"}},
    PlatformRuleCase{W::Snow, 2, 'A', 100, 'D', 88.5f, {"obstacle_pingu1"}},
    PlatformRuleCase{W::Snow, 2, 'E', 350, 'A', 110, {"obstacle_iceMan"}},
    PlatformRuleCase{W::Snow, 3, 'C', 150, 'D', 64.5f, {"obstacle_pingu3"}},
    PlatformRuleCase{W::Snow, 3, 'A', 250, 'C', 56.8f, {"obstacle_pingu1"}},
    PlatformRuleCase{W::Snow, 3, 'D', 150, 'A', 83, {"obstacle_pingu4"}},
    PlatformRuleCase{W::Snow, 4, 'C', 150, 'A', 97.5f, {"obstacle_pingu3"}},
    PlatformRuleCase{W::Snow, 4, 'B', 250, 'C', 65.6f, {"obstacle_pingu2"}},
    PlatformRuleCase{W::Snow, 4, 'D', 450, 'B', 68.1f, {"obstacle_pingu4"}},
    PlatformRuleCase{W::Snow, 5, 'E', 150, 'C', 97.9f, {"obstacle_iceMan"}},
    PlatformRuleCase{W::Snow, 5, 'A', 350, 'E', 100, {"obstacle_pingu1"}},
    PlatformRuleCase{W::Rain, 6, 'A', 150, 'D', 94.2f, {"obstacle_Snake1"}},
    PlatformRuleCase{W::Rain, 6, 'C', 150, 'A', 131.2f, {"obstacle_Snake3"}},
    PlatformRuleCase{W::Rain, 6, 'B', 300, 'C', 65.7f, {"obstacle_Snake2"}},
    PlatformRuleCase{W::Rain, 7, 'B', 150, 'C', 65.3f, {"obstacle_Snake2"}},
    PlatformRuleCase{W::Rain, 7, 'A', 150, 'B', 60.8f, {"obstacle_Snake1"}},
    PlatformRuleCase{W::Rain, 7, 'D', 300, 'A', 112.2f, {"obstacle_Snake4", "obstacle_spider"}},
    PlatformRuleCase{W::Rain, 8, 'C', 150, 'A', 131.6f, {"obstacle_Snake3"}},
    PlatformRuleCase{W::Rain, 8, 'D', 200, 'C', 60, {"obstacle_Snake4", "obstacle_spider"}},
    PlatformRuleCase{W::Rain, 8, 'A', 150, 'D', 92.5f, {"obstacle_Snake1"}},
    PlatformRuleCase{W::Rain, 9, 'D', 150, 'A', 112.7f, {"obstacle_Snake4", "obstacle_spider"}},
    PlatformRuleCase{W::Rain, 9, 'B', 200, 'D', 110.9f, {"obstacle_Snake2"}},
    PlatformRuleCase{W::Rain, 9, 'C', 350, 'B', 92.2f, {"obstacle_Snake3"}},
    PlatformRuleCase{W::Rain, 10, 'B', 300, 'D', 112, {"obstacle_Snake2"}},
    PlatformRuleCase{W::Rain, 10, 'D', 150, 'B', 72.7f, {"obstacle_Snake4", "obstacle_spider"}},
    PlatformRuleCase{W::Rain, 10, 'A', 350, 'D', 94.3f, {"obstacle_Snake1"}},
    PlatformRuleCase{W::Night, 16, 'A', 250, 'D', 115, {"obstacle_cat1"}},
    PlatformRuleCase{W::Night, 16, 'C', 200, 'A', 55, {"obstacle_cat4"}},
    PlatformRuleCase{W::Night, 16, 'D', 250, 'C', 115, {"obstacle_robot"}},
    PlatformRuleCase{W::Night, 17, 'B', 100, 'C', 92, {"obstacle_cat2", "obstacle_cat3"}},
    PlatformRuleCase{W::Night, 17, 'A', 200, 'B', 101, {"obstacle_cat1"}},
    PlatformRuleCase{W::Night, 17, 'D', 350, 'A', 96, {"obstacle_robot"}},
    PlatformRuleCase{W::Night, 18, 'C', 150, 'A', 76, {"obstacle_cat4"}},
    PlatformRuleCase{W::Night, 18, 'D', 250, 'C', 85, {"obstacle_robot"}},
    PlatformRuleCase{W::Night, 18, 'A', 150, 'D', 90, {"obstacle_cat1"}},
    PlatformRuleCase{W::Night, 19, 'C', 220, 'A', 55, {"obstacle_cat4"}},
    PlatformRuleCase{W::Night, 19, 'B', 200, 'C', 92.6f, {"obstacle_cat2", "obstacle_cat3"}},
    PlatformRuleCase{W::Night, 19, 'D', 450, 'B', 65.3f, {"obstacle_robot"}},
    PlatformRuleCase{W::Night, 19, 'A', 250, 'D', 89, {}, {"obstacle_cat1"}},
    PlatformRuleCase{W::Night, 20, 'B', 100, 'D', 107.6f, {"obstacle_cat2", "obstacle_cat3"}},
    PlatformRuleCase{W::Night, 20, 'A', 300, 'B', 104, {"obstacle_cat1"}},
    PlatformRuleCase{W::Night, 20, 'D', 200, 'A', 67, {"obstacle_robot"}},
    PlatformRuleCase{W::Beach, 21, 'A', 150, 'D', 110, {"obstacle_crab1", "obstacle_scorpion1"}},
    PlatformRuleCase{W::Beach, 21, 'C', 150, 'A', 83.4f, {"obstacle_crab3", "obstacle_scorpion3", "obstacle_Turtle2"}},
    PlatformRuleCase{W::Beach, 21, 'B', 300, 'C', 80, {"obstacle_crab2", "obstacle_scorpion2", "obstacle_Turtle1"}},
    PlatformRuleCase{W::Beach, 22, 'B', 150, 'C', 78.2f, {"obstacle_crab2", "obstacle_scorpion2", "obstacle_Turtle1"}},
    PlatformRuleCase{W::Beach, 22, 'A', 150, 'B', 111, {"obstacle_crab1", "obstacle_scorpion1"}},
    PlatformRuleCase{W::Beach, 22, 'D', 300, 'A', 81.9f, {"obstacle_crab4", "obstacle_octopus", "obstacle_Turtle3"}},
    PlatformRuleCase{W::Beach, 23, 'C', 300, 'A', 83.2f, {"obstacle_crab3", "obstacle_scorpion3", "obstacle_Turtle2"}},
    PlatformRuleCase{W::Beach, 23, 'D', 200, 'C', 96, {"obstacle_crab4", "obstacle_octopus", "obstacle_Turtle3"}},
    PlatformRuleCase{W::Beach, 23, 'A', 150, 'D', 110.3f, {"obstacle_crab1", "obstacle_scorpion1"}},
    PlatformRuleCase{W::Beach, 24, 'D', 150, 'A', 82.6f, {"obstacle_crab4", "obstacle_octopus", "obstacle_Turtle3"}},
    PlatformRuleCase{W::Beach, 24, 'B', 200, 'D', 94.8f, {"obstacle_crab2", "obstacle_scorpion2", "obstacle_Turtle1"}},
    PlatformRuleCase{W::Beach, 24, 'C', 350, 'B', 114, {"obstacle_crab3", "obstacle_scorpion3", "obstacle_Turtle2"}},
    PlatformRuleCase{W::Beach, 25, 'B', 300, 'D', 97.2f, {"obstacle_crab2", "obstacle_scorpion2", "obstacle_Turtle1"}},
    PlatformRuleCase{W::Beach, 25, 'D', 150, 'B', 113.5f, {"obstacle_crab4", "obstacle_octopus", "obstacle_Turtle3"}},
    PlatformRuleCase{W::Beach, 25, 'A', 450, 'D', 111.3f, {"obstacle_crab1", "obstacle_scorpion1"}}),
    [](const auto& i) {
        return std::string(worldInfo(i.param.world).label) + std::to_string(i.param.level) + "Platform" +
               std::string(1, i.param.platform);
    });
// clang-format on

struct GapRuleCase {
    W world;
    int level;
    char gap;
    float behind;
    char ref;
    float offset;
};

class GapRule : public Recycling, public ::testing::WithParamInterface<GapRuleCase> {};

TEST_P(GapRule, MovesTheGapStrictlyBehindByItsLocalXToPlatformPlusOffset) {
    const GapRuleCase& r = GetParam();
    clearAhead(r.world, r.level);
    const std::string& target = gapName(r.gap);
    // Under a parent off the origin: the rule reads the gap's local x, not its world x.
    obj(target).setParent(&obj("floor"), false);
    obj(target).transform().setLocalPosition({0, -7, 0.25f});

    passBehind(target, r.behind);
    Vec3 p = obj(target).transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, spreadX(letter(r.ref)) + r.offset);
    EXPECT_FLOAT_EQ(p.y, -7) << "a gap keeps its local y";
    EXPECT_FLOAT_EQ(p.z, 0.25f) << "a gap keeps its local z";
    for (auto& g : world().gaps)
        EXPECT_TRUE(g == target || localX(g) == 90000) << g << " stays";
}

INSTANTIATE_TEST_SUITE_P(
    Rules, GapRule,
    ::testing::Values(
        GapRuleCase{W::Snow, 1, 'B', 150, 'E', 48}, GapRuleCase{W::Snow, 2, 'D', 300, 'D', 31},
        GapRuleCase{W::Snow, 2, 'C', 100, 'A', 38}, GapRuleCase{W::Snow, 2, 'B', 250, 'A', 71.5f},
        GapRuleCase{W::Snow, 3, 'B', 350, 'A', 45}, GapRuleCase{W::Snow, 4, 'C', 60, 'A', 38},
        GapRuleCase{W::Snow, 5, 'D', 350, 'C', 35.8f}, GapRuleCase{W::Snow, 5, 'C', 150, 'E', 43},
        GapRuleCase{W::Night, 16, 'B', 150, 'D', 67.5f},
        GapRuleCase{W::Night, 16, 'C', 150, 'C', 65.3f},
        GapRuleCase{W::Night, 16, 'A', 400, 'C', 75.6f},
        GapRuleCase{W::Night, 17, 'B', 300, 'B', 55}, GapRuleCase{W::Night, 17, 'C', 200, 'A', 46},
        GapRuleCase{W::Night, 17, 'A', 300, 'A', 56}, GapRuleCase{W::Night, 18, 'A', 200, 'A', 46},
        GapRuleCase{W::Night, 18, 'B', 300, 'D', 68},
        GapRuleCase{W::Night, 20, 'A', 250, 'D', 58.7f},
        GapRuleCase{W::Night, 20, 'B', 150, 'B', 56.1f}),
    [](const auto& i) {
        return std::string(worldInfo(i.param.world).label) + std::to_string(i.param.level) + "Gap" +
               std::string(1, i.param.gap);
    });

TEST_F(Recycling, NightLevel19MovesNoGap) {
    launchWorld(W::Night, 19);
    spread();
    for (auto& g : world().gaps)
        setLocalX(g, 0);
    placeView(450);
    frames(1);
    for (auto& g : world().gaps)
        EXPECT_EQ(localX(g), 0) << g;
}

// Several platforms behind at once: one a frame, in the order of the level's rules.
struct PaceCase {
    W world;
    int level;
    std::vector<char> order;  // the level's rules, every platform of them put at x 0
    float camera;
};

class Pace : public Recycling, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(Pace, ReusesOnePlatformAFrameInRuleOrder) {
    const PaceCase& c = GetParam();
    launchWorld(c.world, c.level);
    spread();
    for (char p : c.order)
        setLocalX(platformName(p), 0);
    placeView(c.camera);
    for (size_t f = 0; f < c.order.size(); ++f) {
        frames(1);
        for (size_t k = 0; k < c.order.size(); ++k) {
            bool moved = localX(platformName(c.order[k])) != 0;
            EXPECT_EQ(moved, k <= f) << "after frame " << f + 1 << ", platform " << c.order[k];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, Pace,
                         ::testing::Values(PaceCase{W::Snow, 1, {'B', 'D', 'A'}, 450},
                                           PaceCase{W::Rain, 6, {'A', 'C', 'B'}, 350},
                                           PaceCase{W::Night, 16, {'A', 'C', 'D'}, 300},
                                           PaceCase{W::Beach, 21, {'A', 'C', 'B'}, 350}),
                         [](const auto& i) { return std::string(worldInfo(i.param.world).label); });

TEST_F(Recycling, SnowMovesOneGapAFrameInRuleOrder) {
    launchWorld(W::Snow, 2);
    spread();
    for (char g : {'D', 'C', 'B'})
        setLocalX(gapName(g), 0);
    placeView(400);
    const std::vector<char> order = {'D', 'C', 'B'};
    for (size_t f = 0; f < order.size(); ++f) {
        frames(1);
        for (size_t k = 0; k < order.size(); ++k)
            EXPECT_EQ(localX(gapName(order[k])) != 0, k <= f)
                << "after frame " << f + 1 << ", gap " << order[k];
    }
}

// A platform rule and a gap rule in one frame: the gap follows the platform's x stored at the
// start of the frame, before the platform moved.
struct SameFrameCase {
    W world;
    int level;
    char platform;
    char gap;
    float camera;
    float platformAt;  // where the platform goes (from the spread)
    float gapOffset;
};

class SameFrame : public Recycling, public ::testing::WithParamInterface<SameFrameCase> {};

TEST_P(SameFrame, GapFollowsThePlatformsXStoredBeforeItsReuse) {
    const SameFrameCase& c = GetParam();
    clearAhead(c.world, c.level);
    setLocalX(platformName(c.platform), 0);
    setLocalX(gapName(c.gap), 0);
    placeView(c.camera);
    frames(1);
    EXPECT_FLOAT_EQ(localX(platformName(c.platform)), c.platformAt)
        << "the platform is reused in this frame";
    EXPECT_FLOAT_EQ(localX(gapName(c.gap)), 0 + c.gapOffset)
        << "the gap counts from the platform's old x (0)";
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, SameFrame,
    ::testing::Values(SameFrameCase{W::Snow, 2, 'A', 'C', 100.5f, spreadX(3) + 88.5f, 38},
                      SameFrameCase{W::Snow, 5, 'E', 'C', 150.5f, spreadX(2) + 97.9f, 43},
                      SameFrameCase{W::Night, 16, 'C', 'C', 200.5f, spreadX(0) + 55, 65.3f}),
    [](const auto& i) {
        return std::string(worldInfo(i.param.world).label) + std::to_string(i.param.level);
    });

// One rule of a scenery chain: its object alone behind, the others far ahead.
struct ChainCase {
    W world;
    std::vector<std::string> chain;
    int object;
    float behind;
    int ref;
    float offset;
};

class Chain : public Recycling, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(Chain, MovesTheObjectStrictlyBehindToItsReferencePlusOffset) {
    const ChainCase& c = GetParam();
    launchWorld(c.world, worldInfo(c.world).firstLevel);
    spread();
    for (size_t k = 0; k < c.chain.size(); ++k)
        setLocalX(c.chain[k], 90000 + 100.0f * float(k));
    const std::string& target = c.chain[size_t(c.object)];
    setLocalX(target, 0);
    const Vec3 before = obj(target).transform().localPosition();

    passBehind(target, c.behind);
    Vec3 p = obj(target).transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, 90000 + 100.0f * float(c.ref) + c.offset);
    EXPECT_EQ(p.y, before.y) << "keeps its own local y";
    EXPECT_EQ(p.z, before.z) << "keeps its own local z";
}

const std::vector<std::string> kPanels = {"background1", "background2"};
const std::vector<std::string> kSnowMountains = {"mountain1", "mountain2", "mountain3"};
const std::vector<std::string> kClouds = {"snow_cloud1", "snow_cloud2", "snow_cloud3"};
const std::vector<std::string> kFog = {"fog1", "fog2"};
const std::vector<std::string> kRainMountains = {"mountain1", "mountain2", "mountain3",
                                                 "mountain4"};
const std::vector<std::string> kNightMountains = {"mountain1", "mountain2"};

INSTANTIATE_TEST_SUITE_P(Rules, Chain,
                         ::testing::Values(ChainCase{W::Snow, kPanels, 0, 60, 1, 56},
                                           ChainCase{W::Snow, kPanels, 1, 60, 0, 56},
                                           ChainCase{W::Snow, kSnowMountains, 0, 20, 2, 15},
                                           ChainCase{W::Snow, kSnowMountains, 1, 20, 0, 15},
                                           ChainCase{W::Snow, kSnowMountains, 2, 20, 1, 15},
                                           ChainCase{W::Snow, kClouds, 0, 12, 2, 8},
                                           ChainCase{W::Snow, kClouds, 1, 12, 0, 7},
                                           ChainCase{W::Snow, kClouds, 2, 12, 1, 8},
                                           ChainCase{W::Rain, kFog, 0, 19, 1, 15},
                                           ChainCase{W::Rain, kFog, 1, 19, 0, 15},
                                           ChainCase{W::Rain, kRainMountains, 0, 12, 3, 8},
                                           ChainCase{W::Rain, kRainMountains, 1, 12, 0, 9.5f},
                                           ChainCase{W::Rain, kRainMountains, 2, 12, 1, 9.5f},
                                           ChainCase{W::Rain, kRainMountains, 3, 12, 2, 9.5f},
                                           ChainCase{W::Night, kNightMountains, 0, 17, 1, 16},
                                           ChainCase{W::Night, kNightMountains, 1, 17, 0, 16}),
                         [](const auto& i) {
                             return std::string(worldInfo(i.param.world).label) + "_" +
                                    i.param.chain[size_t(i.param.object)];
                         });

TEST_F(Recycling, SnowCloudsAreStoredByLocalXAndTheBackdropByWorldX) {
    launchWorld(W::Snow, 1);
    spread();
    // Cloud A and panel 1 both 1000 to the right of their parent: 12.5 behind the camera by
    // local x, far ahead by world x.
    for (const char* o : {"snow_cloud1", "background1"}) {
        obj(o).setParent(&obj("floor"), false);
        setLocalX(o, 0);
    }
    obj("floor").transform().setLocalPosition({1000, -11, 0});
    setLocalX("background2", 90000);
    placeView(60.5f);
    frames(1);
    EXPECT_NE(localX("snow_cloud1"), 0) << "a cloud is behind by its local x";
    EXPECT_EQ(localX("background1"), 0) << "a backdrop panel is behind by its world x";
}

TEST_F(Recycling, EachSceneryChainMovesOneObjectAFrame) {
    launchWorld(W::Snow, 1);
    spread();
    for (auto* chain : {&kPanels, &kSnowMountains, &kClouds})
        for (auto& o : *chain)
            setLocalX(o, 0);
    placeView(60.5f);
    frames(1);
    for (auto* chain : {&kPanels, &kSnowMountains, &kClouds})
        for (size_t k = 0; k < chain->size(); ++k)
            EXPECT_EQ(localX((*chain)[k]) != 0, k == 0)
                << (*chain)[k] << ": the first rule of each chain, alone";
}

// Near the goal: which of the platform rules, the gap rules and the scenery still run.
struct ZoneCase {
    const char* name;
    W world;
    int level;
    char platform;
    float camera;        // the platform (at 0) is behind by this
    const char* gap;     // at 0, behind far enough; null: none
    const char* scenic;  // at 0, behind far enough; null: none
    float toGoal;        // goal x - camera x
    bool platformMoves, gapMoves, sceneryMoves;
};

class Zone : public Recycling, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(Zone, BeforeTheGoalSomeRulesStop) {
    const ZoneCase& c = GetParam();
    clearAhead(c.world, c.level);
    for (auto* chain : {&kPanels, &kClouds, &kFog, &kRainMountains})
        for (auto& o : *chain)
            if (e().find(o)) setLocalX(o, 90000);
    setLocalX(platformName(c.platform), 0);
    if (c.gap) setLocalX(c.gap, 0);
    if (c.scenic) setLocalX(c.scenic, 0);
    placeView(c.camera);
    setLocalX("parent_home", c.camera + c.toGoal);
    frames(1);
    EXPECT_EQ(localX(platformName(c.platform)) != 0, c.platformMoves) << "platform rule";
    if (c.gap) {
        EXPECT_EQ(localX(c.gap) != 0, c.gapMoves) << "gap rule";
    }
    if (c.scenic) {
        EXPECT_EQ(localX(c.scenic) != 0, c.sceneryMoves) << "scenery";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Goal, Zone,
    ::testing::Values(ZoneCase{"SnowAt8OnlyTrack", W::Snow, 1, 'B', 150.5f, "snow_gap23",
                               "mountain1", 8, true, true, false},
                      ZoneCase{"SnowAt8Clouds", W::Snow, 1, 'B', 150.5f, nullptr, "snow_cloud1", 8,
                               true, false, false},
                      ZoneCase{"SnowAt8Backdrop", W::Snow, 1, 'B', 150.5f, nullptr, "background1",
                               8, true, false, false},
                      ZoneCase{"SnowPast8All", W::Snow, 1, 'B', 150.5f, "snow_gap23", "mountain1",
                               8.5f, true, true, true},
                      ZoneCase{"RainAt10OnlyTrack", W::Rain, 6, 'A', 150.5f, nullptr, "fog1", 10,
                               true, false, false},
                      ZoneCase{"RainAt10Mountains", W::Rain, 6, 'A', 150.5f, nullptr, "mountain1",
                               10, true, false, false},
                      ZoneCase{"RainPast10All", W::Rain, 6, 'A', 150.5f, nullptr, "fog1", 10.5f,
                               true, false, true},
                      ZoneCase{"NightAt8Nothing", W::Night, 16, 'A', 250.5f, "night_gap23",
                               "mountain1", 8, false, false, false},
                      ZoneCase{"NightAt10OnlyMountains", W::Night, 16, 'A', 250.5f, "night_gap23",
                               "mountain1", 10, false, false, true},
                      ZoneCase{"NightPast10All", W::Night, 16, 'A', 250.5f, "night_gap23",
                               "mountain1", 10.5f, true, true, true},
                      ZoneCase{"BeachAtTheGoal", W::Beach, 21, 'A', 150.5f, nullptr, nullptr, 0.5f,
                               true, false, false},
                      ZoneCase{"BeachPastTheGoal", W::Beach, 21, 'A', 150.5f, nullptr, nullptr, -20,
                               true, false, false}),
    [](const auto& i) { return std::string(i.param.name); });

// A level of another world: only the scenery cycles.
class ForeignLevelRecycling : public Recycling, public ::testing::WithParamInterface<W> {};

TEST_P(ForeignLevelRecycling, RunsOnlyTheScenery) {
    const W w = GetParam();
    launchWorld(w, w == W::Snow ? 12 : 3);
    for (auto& p : world().platforms)
        setLocalX(p, 0);
    for (auto& g : world().gaps)
        setLocalX(g, 0);
    placeView(500);
    frames(1);
    for (auto& p : world().platforms)
        EXPECT_EQ(localX(p), 0) << p;
    for (auto& g : world().gaps)
        EXPECT_EQ(localX(g), 0) << g;
    if (w != W::Beach) {
        EXPECT_NE(localX("mountain1"), 0) << "the mountains still cycle";
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, ForeignLevelRecycling, ::testing::ValuesIn(allWorlds()),
                         worldName);

}  // namespace
}  // namespace worldtest
