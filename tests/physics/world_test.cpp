// Overlap and sweep queries of the physics world.

#include <gtest/gtest.h>

#include "fixture.h"

namespace physicstest {
namespace {

using engine::Box2;
using engine::QueryFilter;
using engine::Vec2;

using WorldTest = PhysicsTest;

std::vector<std::string> names(const std::vector<engine::Collider*>& cs) {
    std::vector<std::string> out;
    for (auto* c : cs)
        out.push_back(c->gameObject().name());
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(WorldTest, OverlapHonoursLayersTriggersAndEdges) {
    box("ground", {0, -0.5f}, {10, 1});
    box("tree", {0, 1}, {1, 2}, "Obstacle");
    box("coin", {0.5f, 0.5f}, {0.5f, 0.5f}, "Pickup", true);
    Box2 probe{{-0.5f, 0}, {0.5f, 2}};  // shares its bottom edge with the ground
    using V = std::vector<std::string>;
    EXPECT_EQ(names(world->overlap(probe)), (V{"coin", "tree"}));
    EXPECT_EQ(names(world->overlap(probe, {.triggers = false})), (V{"tree"}));
    int saved = eng->layerIndex("PlayerSaveLayer");
    EXPECT_EQ(names(world->overlap(probe.grown(0.1f), {.layer = saved})), (V{"coin", "ground"}));
}

TEST_F(WorldTest, SweepFindsTheFirstSolidAhead) {
    box("near", {3, 0}, {1, 1});
    box("far", {6, 0}, {1, 1});
    box("inside", {0, 0}, {3, 3});
    Box2 b = Box2::around({0, 0}, {1, 1});
    auto hit = world->sweep(b, {10, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "near");  // the one it starts in is passed
    EXPECT_NEAR(hit->fraction, 0.2f, 1e-6);
    EXPECT_EQ(hit->normal, (Vec2{-1, 0}));
    EXPECT_NEAR(hit->point.x, 2.5f, 1e-6);
    EXPECT_FALSE(world->sweep(b, {1, 0}));
    EXPECT_FALSE(world->sweep(b.moved({0, 1}), {10, 0}));  // grazes the tops
}

TEST_F(WorldTest, SweepsDiagonallyOntoATop) {
    box("ground", {0, -0.5f}, {10, 1});
    auto hit = world->sweep(Box2::around({0, 2}, {1, 1}), {2, -3});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->fraction, 0.5f, 1e-6);
    EXPECT_EQ(hit->normal, (Vec2{0, 1}));
    EXPECT_NEAR(hit->point.x, 1, 1e-6);
}

TEST_F(WorldTest, BoundsFollowTheParentChain) {
    auto* platform = eng->createObject("platform");
    platform->transform().setPosition({40, 2, 5});
    platform->transform().setLocalScale({2, 3, 1});
    platform->transform().setLocalEulerAngles({0, 0, 30});
    auto* tree = eng->createObject("tree", platform);
    tree->transform().setLocalPosition({1.5f, -0.5f, 0.2f});
    tree->transform().setLocalScale({152, 1, 194});
    auto& c = tree->add<engine::BoxCollider>();
    c.size = {1, 2};
    c.center = {0, 1};
    engine::Vec3 p = tree->transform().position();
    Box2 b = c.bounds();
    EXPECT_NEAR(b.centre().x, p.x, 1e-4);
    EXPECT_NEAR(b.centre().y, p.y + 1, 1e-4);
    EXPECT_NEAR(b.size().x, 1, 1e-6);
    EXPECT_NEAR(b.size().y, 2, 1e-6);
}

}  // namespace
}  // namespace physicstest
