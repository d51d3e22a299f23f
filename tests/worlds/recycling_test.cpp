// Track recycling of the five worlds, each by its own tables: the platform rules with their
// obstacle resets, the gap rules, the scenery chains, the pace of one platform and one gap a frame,
// and the zones before the goal in which things stay put.
//
// The run stays paused: the rules depend on positions only, so the tests put camera and
// character where they need them and run one frame.

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/anim/animation.h"
#include "platform/physics/box_collider.h"
#include "support/world_fixture.h"
#include "worlds/world_table.h"

namespace worldtest {
namespace {

using W = WorldId;
using engine::Vec3;

// What a reset puts back, from the world's obstacle table: the obstacle's collider, the position
// of the obstacle or of its group, its scale, and the clip it plays (none: the reset starts none).
struct ResetState {
    std::string obstacle;
    std::string placed;  // the obstacle itself, or its group
    Vec3 position, scale;
    const char* clip;
    // The world's animation step, after the recycling in the same frame, decides the clip.
    bool windowDriven = false;
};

const runner::WorldDef& defOf(W w) {
    return worlds::rowOf(worldInfo(w).runner).def();
}

ResetState resetOf(W w, const std::string& obstacle) {
    const runner::WorldDef& def = defOf(w);
    for (const runner::ObstacleDef& o : def.obstacles) {
        if (obstacle != o.name) continue;
        ResetState r{o.name, o.positionOf ? o.positionOf : o.name, o.position, o.scale, o.clip};
        for (const runner::AnimWindow& a : def.animations)
            for (auto& [object, clip] : a.clips)
                r.windowDriven |= o.clip && obstacle == object && std::string(o.clip) == clip;
        return r;
    }
    throw std::runtime_error("no obstacle " + obstacle + " in the table of " + worldInfo(w).runner);
}

// The obstacles a platform rule restores: its own list, else the platform's group.
std::vector<std::string> resetsOf(W w, const runner::PlatformRule& r) {
    const runner::WorldDef& def = defOf(w);
    const std::vector<int>& ids =
        r.resets ? *r.resets : def.platformGroups.at(size_t(r.platform - 'A'));
    std::vector<std::string> out;
    for (int i : ids)
        out.push_back(def.obstacles[size_t(i)].name);
    return out;
}

class Recycling : public WorldTest {
  protected:
    // As a defeat and a star kill leave an obstacle: collider off, squashed, moved, clips
    // stopped, switched off.
    void wreck(const std::string& obstacle) {
        auto& o = obj(obstacle);
        o.get<engine::BoxCollider>()->setEnabled(false);
        o.transform().setLocalScale({1, 1, 1});
        obj(resetOf(world().id, obstacle).placed).transform().setLocalPosition({5, 5, 5});
        if (auto* a = o.get<engine::Animation>()) a->stop();
        o.setActive(false);
    }
    void expectRestored(const std::string& obstacle) {
        const ResetState r = resetOf(world().id, obstacle);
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
        if (!a) {
            EXPECT_FALSE(r.clip) << obstacle << " has no clips to play " << r.clip;
            return;
        }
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

// Every platform rule of the five worlds' tables, met on its own: the other platforms far ahead,
// every gap farther still.
struct PlatformRuleCase {
    W world;
    const runner::PlatformRule* rule;
};

std::vector<PlatformRuleCase> everyPlatformRule() {
    std::vector<PlatformRuleCase> out;
    for (W w : allWorlds())
        for (const runner::PlatformRule& r : defOf(w).platformRules)
            out.push_back({w, &r});
    return out;
}

class PlatformRule : public Recycling, public ::testing::WithParamInterface<PlatformRuleCase> {
  protected:
    // The obstacles on the platform (in the scene) that the rule does not restore.
    std::vector<std::string> untouched(const std::string& platform,
                                       const std::vector<std::string>& resets) {
        std::vector<std::string> out;
        for (const runner::ObstacleDef& o : defOf(world().id).obstacles) {
            if (std::find(resets.begin(), resets.end(), o.name) != resets.end()) continue;
            for (auto* p = obj(o.name).parent(); p; p = p->parent())
                if (p->name() == platform) out.push_back(o.name);
        }
        return out;
    }
};

TEST_P(PlatformRule, ReusesThePlatformStrictlyBehindAtReferencePlusOffsetWithItsObstaclesReset) {
    const runner::PlatformRule& r = *GetParam().rule;
    clearAhead(GetParam().world, r.level);
    const std::string& target = platformName(r.platform);
    obj(target).transform().setLocalPosition({0, -11, 0.3f});
    const std::vector<std::string> resets = resetsOf(GetParam().world, r);
    const std::vector<std::string> left = untouched(target, resets);
    for (auto& o : resets)
        wreck(o);
    for (auto& o : left)
        wreck(o);

    passBehind(target, r.behind);
    Vec3 p = obj(target).transform().localPosition();
    const float ref = r.refGap ? 90000 : spreadX(letter(r.ref));
    EXPECT_FLOAT_EQ(p.x, ref + r.offset);
    EXPECT_FLOAT_EQ(p.y, -11);
    EXPECT_FLOAT_EQ(p.z, r.zeroZ ? 0 : 0.3f)
        << (r.zeroZ ? "this rule sets the local z to 0" : "a reused platform keeps its local z");
    for (auto& o : resets)
        expectRestored(o);
    for (auto& o : left) {
        EXPECT_TRUE(obj(o).activeInHierarchy()) << o << " is switched on with its platform";
        EXPECT_FALSE(obj(o).get<engine::BoxCollider>()->enabled())
            << o << " is not reset by this rule";
        EXPECT_FLOAT_EQ(obj(o).transform().localScale().x, 1) << o << " is not reset by this rule";
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, PlatformRule, ::testing::ValuesIn(everyPlatformRule()),
                         [](const auto& i) {
                             return std::string(worldInfo(i.param.world).label) +
                                    std::to_string(i.param.rule->level) + "Platform" +
                                    std::string(1, i.param.rule->platform);
                         });

// Every gap rule of the five worlds' tables.
struct GapRuleCase {
    W world;
    const runner::GapRule* rule;
};

std::vector<GapRuleCase> everyGapRule() {
    std::vector<GapRuleCase> out;
    for (W w : allWorlds())
        for (const runner::GapRule& r : defOf(w).gapRules)
            out.push_back({w, &r});
    return out;
}

class GapRule : public Recycling, public ::testing::WithParamInterface<GapRuleCase> {};

TEST_P(GapRule, MovesTheGapStrictlyBehindByItsLocalXToPlatformPlusOffset) {
    const runner::GapRule& r = *GetParam().rule;
    clearAhead(GetParam().world, r.level);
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

INSTANTIATE_TEST_SUITE_P(Rules, GapRule, ::testing::ValuesIn(everyGapRule()), [](const auto& i) {
    return std::string(worldInfo(i.param.world).label) + std::to_string(i.param.rule->level) +
           "Gap" + std::string(1, i.param.rule->gap);
});

// A level without gap rules leaves every gap where it is.
class NoGapRule : public Recycling, public ::testing::WithParamInterface<W> {};

TEST_P(NoGapRule, LeavesEveryGapOfALevelWithoutGapRules) {
    const W w = GetParam();
    for (const runner::LevelLayout& lay : defOf(w).levels) {
        if (std::any_of(defOf(w).gapRules.begin(), defOf(w).gapRules.end(),
                        [&](auto& r) { return r.level == lay.level; }))
            continue;
        SCOPED_TRACE("level " + std::to_string(lay.level));
        launchWorld(w, lay.level);
        spread();
        for (auto& g : world().gaps)
            setLocalX(g, 0);
        for (float camera : {100.f, 300.f, 450.f}) {
            placeView(camera);
            frames(1);
            for (auto& g : world().gaps)
                EXPECT_EQ(localX(g), 0) << g << " at camera " << camera;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, NoGapRule, ::testing::ValuesIn(allWorlds()), worldName);

// Several platforms behind at once: one a frame, in the order of the level's rules (each world's
// first level, every platform of its rules put at x 0, the camera past every rule's distance).
class Pace : public Recycling, public ::testing::WithParamInterface<W> {};

TEST_P(Pace, ReusesOnePlatformAFrameInRuleOrder) {
    const W w = GetParam();
    const int level = worldInfo(w).firstLevel;
    std::vector<char> order;
    float camera = 0;
    for (const runner::PlatformRule& r : defOf(w).platformRules)
        if (r.level == level) {
            order.push_back(r.platform);
            camera = std::max(camera, r.behind + 50);
        }
    ASSERT_GE(order.size(), 2u);
    launchWorld(w, level);
    spread();
    for (char p : order)
        setLocalX(platformName(p), 0);
    placeView(camera);
    for (size_t f = 0; f < order.size(); ++f) {
        frames(1);
        for (size_t k = 0; k < order.size(); ++k) {
            bool moved = localX(platformName(order[k])) != 0;
            EXPECT_EQ(moved, k <= f) << "after frame " << f + 1 << ", platform " << order[k];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, Pace, ::testing::ValuesIn(allWorlds()), worldName);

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
                      SameFrameCase{W::Night, 16, 'C', 'C', 200.5f, spreadX(0) + 55, 65.3f},
                      SameFrameCase{W::Base, 11, 'C', 'B', 300.5f, spreadX(1) + 68, 32}),
    [](const auto& i) {
        return std::string(worldInfo(i.param.world).label) + std::to_string(i.param.level);
    });

// Every rule of the five worlds' scenery chains: its object alone behind, the others far ahead.
struct ChainCase {
    W world;
    const runner::SceneryChain* chain;
    const runner::ChainRule* rule;
};

std::vector<ChainCase> everyChainRule() {
    std::vector<ChainCase> out;
    for (W w : allWorlds())
        for (const runner::SceneryChain& c : defOf(w).scenery)
            for (const runner::ChainRule& r : c.rules)
                out.push_back({w, &c, &r});
    return out;
}

class Chain : public Recycling, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(Chain, MovesTheObjectStrictlyBehindToItsReferencePlusOffset) {
    const ChainCase& c = GetParam();
    const std::vector<const char*>& chain = c.chain->objects;
    launchWorld(c.world, worldInfo(c.world).firstLevel);
    spread();
    for (size_t k = 0; k < chain.size(); ++k)
        setLocalX(chain[k], 90000 + 100.0f * float(k));
    const std::string target = chain[size_t(c.rule->object)];
    setLocalX(target, 0);
    const Vec3 own = obj(target).transform().localPosition();
    const Vec3 from =
        c.rule->yzFrom < 0 ? own : obj(chain[size_t(c.rule->yzFrom)]).transform().localPosition();

    passBehind(target, c.rule->behind);
    Vec3 p = obj(target).transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, 90000 + 100.0f * float(c.rule->ref) + c.rule->offset);
    EXPECT_EQ(p.y, from.y) << "local y from " << (c.rule->yzFrom < 0 ? "itself" : "its source");
    EXPECT_EQ(p.z, from.z) << "local z from " << (c.rule->yzFrom < 0 ? "itself" : "its source");
}

INSTANTIATE_TEST_SUITE_P(Rules, Chain, ::testing::ValuesIn(everyChainRule()), [](const auto& i) {
    return std::string(worldInfo(i.param.world).label) + "_" +
           i.param.chain->objects[size_t(i.param.rule->object)];
});

const std::vector<std::string> kPanels = {"background1", "background2"};
const std::vector<std::string> kSnowMountains = {"mountain1", "mountain2", "mountain3"};
const std::vector<std::string> kClouds = {"snow_cloud1", "snow_cloud2", "snow_cloud3"};
const std::vector<std::string> kFog = {"fog1", "fog2"};
const std::vector<std::string> kRainMountains = {"mountain1", "mountain2", "mountain3",
                                                 "mountain4"};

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
                               true, false, false},
                      ZoneCase{"BaseAt10OnlyTrack", W::Base, 11, 'B', 45.5f, nullptr, "mountain1",
                               10, true, false, false},
                      ZoneCase{"BasePast10All", W::Base, 11, 'B', 45.5f, nullptr, "mountain1",
                               10.5f, true, false, true}),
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
