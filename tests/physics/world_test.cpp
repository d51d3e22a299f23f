// Overlap and sweep queries of the physics world.

#include <gtest/gtest.h>

#include "fixture.h"

namespace physicstest {
namespace {

using engine::Box2;
using engine::QueryFilter;
using engine::Vec2;

using WorldTest = PhysicsTest;

// Sorting makes the comparisons independent of the order in which the world returns its colliders.
// Repeats are kept, so a collider returned twice would show up as a failure.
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
    // The ground is missing because a shared edge does not count as an overlap. The coin is there
    // because triggers are included unless the filter turns them off.
    EXPECT_EQ(names(world->overlap(probe)), (V{"coin", "tree"}));
    EXPECT_EQ(names(world->overlap(probe, {.triggers = false})), (V{"tree"}));
    // Asking as this layer drops the tree, which is on the Obstacle layer, while the coin on
    // Pickup stays. The ground joins in because the probe, grown by 0.1, now reaches below y 0.
    int saved = eng->layerIndex("PlayerSaveLayer");
    EXPECT_EQ(names(world->overlap(probe.grown(0.1f), {.layer = saved})), (V{"coin", "ground"}));
}

TEST_F(WorldTest, SweepFindsTheFirstSolidAhead) {
    box("near", {3, 0}, {1, 1});
    box("far", {6, 0}, {1, 1});
    // Encloses the start of the sweep completely. If a solid overlapped at the start counted as a
    // hit, each sweep here would end at once.
    box("inside", {0, 0}, {3, 3});
    Box2 b = Box2::around({0, 0}, {1, 1});
    auto hit = world->sweep(b, {10, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "near");  // the one it starts in is passed
    // The right side of the box is at 0.5 and the near face at 2.5, so 2 of the 10 units are free:
    // a fraction of 0.2.
    EXPECT_NEAR(hit->fraction, 0.2f, 1e-6);
    EXPECT_EQ(hit->normal, (Vec2{-1, 0}));
    EXPECT_NEAR(hit->point.x, 2.5f, 1e-6);
    // One unit brings the right side to 1.5, still short of the face at 2.5.
    EXPECT_FALSE(world->sweep(b, {1, 0}));
    // Raised by 1, the box has its bottom at 0.5, level with the tops of both solids ahead.
    // Sliding along an edge is no hit, as with overlaps.
    EXPECT_FALSE(world->sweep(b.moved({0, 1}), {10, 0}));  // grazes the tops
}

TEST_F(WorldTest, SweepsDiagonallyOntoATop) {
    box("ground", {0, -0.5f}, {10, 1});
    auto hit = world->sweep(Box2::around({0, 2}, {1, 1}), {2, -3});
    ASSERT_TRUE(hit);
    // The bottom starts at 1.5 and the move goes 3 down, so the ground at 0 is met halfway. By
    // then the box has gone 1 to the right, which is where the point is expected.
    EXPECT_NEAR(hit->fraction, 0.5f, 1e-6);
    EXPECT_EQ(hit->normal, (Vec2{0, 1}));
    EXPECT_NEAR(hit->point.x, 1, 1e-6);
}

TEST_F(WorldTest, BoundsFollowTheParentChain) {
    auto* platform = eng->createObject("platform");
    platform->transform().setPosition({40, 2, 5});
    platform->transform().setLocalScale({2, 3, 1});
    // The turn and the scale of the parent shift where the tree stands, but must not turn or
    // stretch its box.
    platform->transform().setLocalEulerAngles({0, 0, 30});
    auto* tree = eng->createObject("tree", platform);
    tree->transform().setLocalPosition({1.5f, -0.5f, 0.2f});
    // A large scale on the object itself, to show that the box ignores that too: size and centre
    // below come out exactly as they were set.
    tree->transform().setLocalScale({152, 1, 194});
    auto& c = tree->add<engine::BoxCollider>();
    c.setSize({1, 2});
    c.setCenter({0, 1});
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
    // Each row is run on a fresh set of objects, so the changes do not build up on one another.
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
             // The coin sits off its parent's origin, so turning the parent swings it to another
             // place even though its own local position stays the same.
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
             c.setSize({3, 1});
         }},
        {"the box's centre moved",
         [](auto&, auto&, auto&, auto&, auto& c) {
             c.setCenter({1, 1});
         }},
        {"the coin turned", [](auto&, auto&, auto&, auto& coin, auto&) {
             // This one leaves the box where it was. It shows that a turn of the object itself
             // does not alter the bounds, and the check of the old place further down is skipped
             // for it.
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
        // The first read, which makes the collider keep a box that the change then has to
        // invalidate.
        const Box2 before = c.bounds();
        engine::Nearby near;
        world->gather(before, {}, near);  // sorts it in among the world's colliders
        k.change(*top, *other, *parent, *coin, c);
        engine::Vec3 p = coin->transform().position();
        // The expected box is worked out from the object's position plus the collider's centre and
        // size, without any scale or turn, so it does not rely on the kept box.
        const Box2 got = c.bounds(), want = Box2::around(Vec2{p.x, p.y} + c.center(), c.size());
        EXPECT_NEAR(got.min.x, want.min.x, 1e-5) << k.name;
        EXPECT_NEAR(got.min.y, want.min.y, 1e-5) << k.name;
        EXPECT_NEAR(got.max.x, want.max.x, 1e-5) << k.name;
        EXPECT_NEAR(got.max.y, want.max.y, 1e-5) << k.name;
        // A query finds it where it is now, and not where it was.
        world->gather(want.grown(-0.01f), {}, near);
        // The region is shrunk a little inside the wanted box, so that rounding at the edges
        // cannot decide the result. One solid also means that the collider is not listed at both
        // its old and its new place.
        EXPECT_EQ(near.solids.size(), 1u) << k.name;
        // The old place can be expected to be empty only if the new box is clear of it. A resized
        // box, for instance, may still cover it.
        if (!before.grown(0.01f).overlaps(want)) {
            // The same result object serves all the gathers, so this expects each one to replace
            // what the last one found.
            world->gather(before.grown(-0.01f), {}, near);
            EXPECT_TRUE(near.solids.empty()) << k.name;
        }
        // The next row puts its coin at the same starting place, so this one has to be gone before
        // then or the counts of one and none would be wrong.
        eng->destroy(top);
        frames(1);
    }
}

// A gather reads only the colliders near its region: it must find every one a walk of all of
// them finds, in the same order (the world's list, which a removal reorders), through moves,
// removals and returns, and boxes far wider than the region.
TEST_F(WorldTest, GatherFindsWhatAWalkOfEveryColliderFinds) {
    std::vector<engine::GameObject*> boxes;
    auto* group = eng->createObject("group");
    for (int i = 0; i < 24; ++i) {
        auto* o =
            box("b" + std::to_string(i), {i * 1.5f, float(i % 3)}, {1, 1}, "Default", i % 4 == 3);
        // Members of the group are moved later through their parent, without a call on their own
        // transforms.
        if (i % 5 == 0) o->setParent(group);
        boxes.push_back(o);
    }
    // Reaches far beyond the row of boxes. The third region, from 150 to 160, is far from its
    // centre and still has to find it, which a lookup by centre alone would miss.
    boxes.push_back(box("ground", {0, -2}, {400, 1}));
    const Box2 regions[] = {{{-0.3f, -2.7f}, {4.3f, 2.3f}},
                            {{10.1f, 0.2f}, {19.7f, 1.6f}},
                            {{150, -3}, {160, 3}},
                            {{-1000, -1000}, {1000, 1000}}};
    // The steps build on one another: the same boxes go through all of them in turn, and all four
    // regions are checked after each step.
    const struct {
        const char* name;
        void (*change)(std::vector<engine::GameObject*>& boxes, engine::GameObject& group);
    } kSteps[] = {{"as made", [](auto&, auto&) {}},
                  {"some switched off",
                   [](std::vector<engine::GameObject*>& b, engine::GameObject&) {
                       // Box 2 is a solid, while 7 and 11 are triggers, so both result lists lose
                       // something.
                       for (int i : {2, 7, 11})
                           b[size_t(i)]->get<engine::BoxCollider>()->setEnabled(false);
                   }},
                  {"moved",
                   [](auto& b, auto&) {
                       // From x 6, between the first two regions, into the middle of the second.
                       b[4]->transform().setPosition({12, 1, 0});
                   }},
                  {"the group moved",
                   [](auto&, auto& g) {
                       g.transform().setLocalPosition({3, 0.5f, 0});
                   }},
                  {"resized",
                   [](std::vector<engine::GameObject*>& b, engine::GameObject&) {
                       // Now spans x -1.5 to 28.5, so a box whose centre is in the second region
                       // must be found from the first as well.
                       b[9]->get<engine::BoxCollider>()->setSize({30, 1});
                   }},
                  {"one back on", [](std::vector<engine::GameObject*>& b, engine::GameObject&) {
                       // Returns after having been taken out, which may give it another place in
                       // the world's list than it had at the start.
                       b[7]->get<engine::BoxCollider>()->setEnabled(true);
                   }}};
    for (const auto& step : kSteps) {
        step.change(boxes, *group);
        for (const Box2& r : regions) {
            engine::Nearby near;
            world->gather(r, {}, near);
            std::vector<engine::Collider*> solids, triggers;
            for (engine::Collider* c : world->overlap(r))  // the same list walked in order
                (c->isTrigger ? triggers : solids).push_back(c);
            auto found = [](const std::vector<engine::ColliderTouch>& ts) {
                std::vector<engine::Collider*> out;
                for (const auto& t : ts)
                    out.push_back(t.collider);
                return out;
            };
            // Comparing the vectors checks the order as well as the members.
            EXPECT_EQ(found(near.solids), solids) << step.name << " " << r.min.x;
            EXPECT_EQ(found(near.triggers), triggers) << step.name << " " << r.min.x;
        }
    }
}

}  // namespace
}  // namespace physicstest
