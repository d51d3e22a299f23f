// The base world's mountains and background trees: each takes its y and z from the object its
// chain names. The rules of every world, their order and pace, the obstacles restored and the
// zone before the goal are tested over all five worlds in tests/worlds/recycling_test.cpp.
//
// The run stays paused: the rules depend on positions only, so the tests put camera and
// character where they need them and run one frame.

#include "support/runner_fixture.h"

namespace runnertest {
namespace {

class Scenery : public RunnerTest {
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

}  // namespace
}  // namespace runnertest
