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

// A box once read is kept until something that places it changes: each change here, made
// after a first read, must show in the next one as it does in a box never read before.
TEST_F(WorldTest, AKeptBoxFollowsEveryChangeThatPlacesIt) {
    using Change =
        void (*)(engine::GameObject & top, engine::GameObject & other, engine::GameObject & parent,
                 engine::GameObject & coin, engine::BoxCollider & c);
    const struct {
        const char* name;
        Change change;
    } kChanges[] = {
        {"the top moved",
         [](auto& top, auto&, auto&, auto&, auto&) {
             top.transform().setLocalPosition({3, 1, 0});
         }},
        {"the parent scaled",
         [](auto&, auto&, auto& parent, auto&, auto&) {
             parent.transform().setLocalScale({2, 2, 1});
         }},
        {"the parent turned",
         [](auto&, auto&, auto& parent, auto&, auto&) {
             parent.transform().setLocalEulerAngles({0, 0, 90});
         }},
        {"moved under a twin of its parent",
         [](auto&, auto& other, auto&, auto& coin, auto&) { coin.setParent(&other, false); }},
        {"the coin moved",
         [](auto&, auto&, auto&, auto& coin, auto&) {
             coin.transform().setLocalPosition({0, 4, 0});
         }},
        {"the box resized",
         [](auto&, auto&, auto&, auto&, auto& c) {
             c.size = {3, 1};
         }},
        {"the box's centre moved",
         [](auto&, auto&, auto&, auto&, auto& c) {
             c.center = {1, 1};
         }},
        {"the coin turned", [](auto&, auto&, auto&, auto& coin, auto&) {
             coin.transform().setLocalEulerAngles({0, 90, 0});
         }}};
    for (const auto& k : kChanges) {
        auto* top = eng->createObject("top");
        auto* parent = eng->createObject("parent", top);
        auto* other = eng->createObject("other", top);
        parent->transform().setLocalPosition({1, 0, 0});
        other->transform().setLocalPosition({5, -2, 0});
        auto* coin = eng->createObject("coin", parent);
        coin->transform().setLocalPosition({0.5f, 0.5f, 0});
        auto& c = coin->add<engine::BoxCollider>();
        c.bounds();
        k.change(*top, *other, *parent, *coin, c);
        engine::Vec3 p = coin->transform().position();
        const Box2 got = c.bounds(), want = Box2::around(Vec2{p.x, p.y} + c.center, c.size);
        EXPECT_NEAR(got.min.x, want.min.x, 1e-5) << k.name;
        EXPECT_NEAR(got.min.y, want.min.y, 1e-5) << k.name;
        EXPECT_NEAR(got.max.x, want.max.x, 1e-5) << k.name;
        EXPECT_NEAR(got.max.y, want.max.y, 1e-5) << k.name;
        eng->destroy(top);
        frames(1);
    }
}

}  // namespace
}  // namespace physicstest
