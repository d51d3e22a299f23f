// Track recycling: the platform and gap rules of each level, the order and pace of reuse, the
// obstacles restored with their platform, and the mountains and background trees.
//
// The run stays paused throughout: the rules depend on positions only, so the tests put camera
// and character where they need them and run one frame.

#include "platform/anim/animation.h"
#include "platform/physics/box_collider.h"
#include "support/runner_fixture.h"

namespace runnertest {
namespace {

const runner::WorldDef& base() {
    return moveCharacter::world();
}

const char* platformName(char letter) {
    return base().platforms[size_t(letter - 'A')];
}

const char* gapName(char letter) {
    return base().gaps[size_t(letter - 'A')];
}

class Recycling : public RunnerTest {
  protected:
    float localX(const std::string& name) { return obj(name).transform().localPosition().x; }
    void setLocal(const std::string& name, float x, float z) {
        auto& t = obj(name).transform();
        t.setLocalPosition({x, t.localPosition().y, z});
    }
    // Every platform far ahead at a known x (A 10000, B 11000, ...), gap_B at gapX.
    void spread(float gapX) {
        for (char p = 'A'; p <= 'E'; ++p)
            setLocal(platformName(p), 10000 + 1000.0f * (p - 'A'), 0);
        setLocal("gap23", gapX, obj("gap23").transform().localPosition().z);
    }
    float spreadX(char p) { return 10000 + 1000.0f * (p - 'A'); }
};

// Every rule of the base world's table, each met on its own: the other platforms far ahead, so
// that no other rule holds.
class PlatformRule : public Recycling,
                     public ::testing::WithParamInterface<runner::PlatformRule> {};

TEST_P(PlatformRule, ReusesThePlatformStrictlyBehindAtReferencePlusOffset) {
    const runner::PlatformRule& r = GetParam();
    launch(r.level);
    spread(50000);
    if (r.refGap) setLocal(gapName(r.refGap), 50000, 0);
    const char* target = platformName(r.platform);
    setLocal(target, 0, 0.3f);

    placeView(r.behind);
    frames(1);
    EXPECT_EQ(localX(target), 0) << "behind by exactly " << r.behind << " is not behind by more";

    placeView(r.behind + 0.5f);
    frames(1);
    float ref = r.refGap ? 50000 : spreadX(r.ref);
    engine::Vec3 p = obj(target).transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, ref + r.offset);
    EXPECT_FLOAT_EQ(p.y, base().platformY);
    EXPECT_FLOAT_EQ(p.z, r.zeroZ ? 0 : 0.3f)
        << (r.zeroZ ? "this rule sets z to 0" : "this rule keeps z");
}

INSTANTIATE_TEST_SUITE_P(Rules, PlatformRule, ::testing::ValuesIn(base().platformRules),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "Platform" +
                                    std::string(1, info.param.platform);
                         });

class GapRule : public Recycling, public ::testing::WithParamInterface<runner::GapRule> {};

TEST_P(GapRule, MovesTheGapStrictlyBehindToPlatformPlusOffsetKeepingYAndZ) {
    const runner::GapRule& r = GetParam();
    const char* gap = gapName(r.gap);
    launch(r.level);
    spread(0);
    setLocal(gap, 0, obj(gap).transform().localPosition().z);
    engine::Vec3 before = obj(gap).transform().localPosition();
    placeView(r.behind);
    frames(1);
    EXPECT_EQ(localX(gap), 0);
    placeView(r.behind + 0.5f);
    frames(1);
    engine::Vec3 p = obj(gap).transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, spreadX(r.ref) + r.offset);
    EXPECT_EQ(p.y, before.y);
    EXPECT_EQ(p.z, before.z);
    for (const char* other : base().gaps) {
        if (std::string(other) == gap) continue;
        EXPECT_NE(localX(other), spreadX(r.ref) + r.offset) << other;
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, GapRule, ::testing::ValuesIn(base().gapRules),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "Gap" +
                                    std::string(1, info.param.gap);
                         });

// A level without gap rules leaves every gap where its layout put it.
TEST_F(Recycling, ALevelWithoutGapRulesNeverMovesAGap) {
    for (const runner::LevelLayout& lay : base().levels) {
        bool hasRule = false;
        for (auto& r : base().gapRules)
            hasRule |= r.level == lay.level;
        if (hasRule) continue;
        SCOPED_TRACE("level " + std::to_string(lay.level));
        launch(lay.level);
        spread(0);
        for (float x : {100.f, 300.f, 600.f}) {
            placeView(x);
            frames(1);
            EXPECT_EQ(localX("gap23"), 0);
        }
    }
}

TEST_F(Recycling, TwoPlatformsBehindAreReusedInSuccessiveFramesInRuleOrder) {
    launch(11);
    // B (92.5) and C (176.1) are both behind far enough; A (67.14) is not (350).
    placeView(250);
    frames(1);
    EXPECT_FLOAT_EQ(localX("make_platform2"), 357.4f + 78) << "B first: E + 78";
    EXPECT_FLOAT_EQ(localX("make_platform3"), 176.1f) << "at most one platform a frame";
    frames(1);
    EXPECT_FLOAT_EQ(localX("make_platform3"), 357.4f + 78 + 68)
        << "C next frame: B's new place + 68";
    EXPECT_FLOAT_EQ(localX("make_platform1"), 67.14f);
}

TEST_F(Recycling, APlatformReusedThisFrameCountsAtItsOldPlaceForTheGapRule) {
    launch(11);
    setLocal("make_platform2", 1000, 0);  // B out of the way, so C is the platform reused
    placeView(430);
    frames(1);
    EXPECT_FLOAT_EQ(localX("make_platform3"), 1068);
    EXPECT_FLOAT_EQ(localX("gap23"), 176.1f + 32)
        << "gap_B follows C's place as read at the frame's start";
}

// What a defeat or a star kill left behind, undone when the platform is reused.
struct Damage {
    const char* name;
    bool switchedOff;
};

class Restore : public Recycling, public ::testing::WithParamInterface<Damage> {};

TEST_P(Restore, ObstaclesComeBackWhole) {
    launch(11);
    for (const char* name : {"obstacle_tree2", "obstacle_cactus2"}) {
        auto& o = obj(name);
        if (GetParam().switchedOff) {
            o.setActive(false);
        } else {
            o.get<engine::BoxCollider>()->setEnabled(false);
            o.transform().setLocalScale({230, 1, 50});
            auto p = o.transform().localPosition();
            o.transform().setLocalPosition({p.x, p.y - 0.5f, p.z});
            if (auto* a = o.get<engine::Animation>()) a->stop();
        }
    }
    placeView(140);  // B (92.5) behind by more than 45
    frames(1);
    ASSERT_FLOAT_EQ(localX("make_platform2"), 435.4f);

    struct Want {
        const char* name;
        engine::Vec3 at;
        bool tree;
    };
    for (Want w : {Want{"obstacle_tree2", {-11, 1, 0}, true},
                   Want{"obstacle_cactus2", {24, 1.9f, 0.1f}, false}}) {
        auto& o = obj(w.name);
        EXPECT_TRUE(o.activeInHierarchy()) << w.name << " must be switched back on";
        EXPECT_TRUE(o.get<engine::BoxCollider>()->enabled()) << w.name << " collider on";
        engine::Vec3 p = o.transform().localPosition(), s = o.transform().localScale();
        EXPECT_FLOAT_EQ(p.x, w.at.x) << w.name;
        EXPECT_FLOAT_EQ(p.y, w.at.y) << w.name;
        EXPECT_FLOAT_EQ(p.z, w.at.z) << w.name;
        EXPECT_EQ(s.x, 152) << w.name;
        EXPECT_EQ(s.y, 1) << w.name;
        EXPECT_EQ(s.z, 194) << w.name;
        if (w.tree) {
            EXPECT_TRUE(o.get<engine::Animation>()->isPlaying("Anim_Treeanim"))
                << "the tree sways again";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Restore,
                         ::testing::Values(Damage{"Defeated", false}, Damage{"StarKilled", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class Scenery : public Recycling {
  protected:
    engine::Vec3 at(const std::string& name) { return obj(name).transform().localPosition(); }
    void giveDistinctHeights() {
        for (int i = 0; i < 4; ++i) {
            node(scene, "mountain" + std::to_string(i + 1))["position"] = {16.0f * i, -6 - 0.5f * i,
                                                                           20 + i};
            node(scene, "tree" + std::to_string(i + 1))["position"] = {8 + 16.0f * i,
                                                                       -8.5f - 0.1f * i, 10 + i};
        }
    }
};

TEST_F(Scenery, MountainsAndTreesCycleFromTheirChainWithTheirOwnYAndZSources) {
    giveDistinctHeights();
    launch();
    struct Step {
        float camera;
        const char* moved;
        engine::Vec3 to;
    };
    const Step steps[] = {
        {21, "mountain1", {48 + 16, -6, 20}},       {29, "tree1", {56 + 16, -8.5f, 10}},
        {37, "mountain2", {64 + 15.8f, -6.5f, 21}}, {45, "tree2", {72 + 15, -8.5f, 10}},
        {53, "mountain3", {79.8f + 16, -7, 22}},    {61, "tree3", {87 + 16, -8.5f, 10}},
        {69, "mountain4", {95.8f + 15.8f, -7, 22}},  // mountain 4 takes y and z from mountain 3
        {77, "tree4", {103 + 15.8f, -8.5f, 10}},     // every tree takes them from tree 1
    };
    for (const Step& s : steps) {
        placeView(s.camera);
        frames(1);
        engine::Vec3 p = at(s.moved);
        EXPECT_NEAR(p.x, s.to.x, 1e-3) << s.moved << " at camera " << s.camera;
        EXPECT_FLOAT_EQ(p.y, s.to.y) << s.moved;
        EXPECT_FLOAT_EQ(p.z, s.to.z) << s.moved;
    }
}

TEST_F(Scenery, OnlyTheFirstMountainBehindMovesInAFrame) {
    launch();
    placeView(40);  // mountains 1 (0) and 2 (16) are both behind by more than 20
    frames(1);
    EXPECT_FLOAT_EQ(at("mountain1").x, 64);
    EXPECT_FLOAT_EQ(at("mountain2").x, 16);
    frames(1);
    EXPECT_FLOAT_EQ(at("mountain2").x, 64 + 15.8f);
}

TEST_F(Scenery, FrozenWithinTenUnitsOfTheGoal) {
    launch();
    placeView(21);
    obj("parent_home").transform().setLocalPosition({31, -8.2225f, 0});  // goal - camera = 10
    frames(3);
    EXPECT_EQ(at("mountain1").x, 0) << "mountains stay within the last 10 units";
    obj("parent_home").transform().setLocalPosition({31.5f, -8.2225f, 0});
    frames(1);
    EXPECT_FLOAT_EQ(at("mountain1").x, 64);
}

TEST_F(Scenery, NearTheGoalPlatformsStillRecycleButSceneryDoesNot) {
    launch(11);
    placeView(620);  // the goal of level 11 is at 625
    frames(1);
    EXPECT_FLOAT_EQ(localX("make_platform2"), 357.4f + 78);
    EXPECT_EQ(at("mountain1").x, 0);
    EXPECT_EQ(at("tree1").x, 8);
}

TEST_F(Scenery, ALevelOutside11To15RecyclesOnlyScenery) {
    launch();
    float platforms[5];
    for (char p = 'A'; p <= 'E'; ++p)
        platforms[p - 'A'] = localX(platformName(p));
    placeView(500);
    frames(5);
    for (char p = 'A'; p <= 'E'; ++p)
        EXPECT_EQ(localX(platformName(p)), platforms[p - 'A']) << p;
    EXPECT_NE(at("mountain1").x, 0);
}

}  // namespace
}  // namespace runnertest
