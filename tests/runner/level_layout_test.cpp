// The start layout of levels 11 to 15: platforms, gaps, power-ups, goal and the dragon group.

#include "support/runner_fixture.h"

namespace runnertest {
namespace {

// The places one level's objects must have after launch. Platforms and gaps need just an x, as
// their heights are shared by the levels, except that of the middle gap, which is gapBY.
struct Layout {
    int level;
    float platforms[5];
    float gaps[3];
    float gapBY;
    bool dragon;
    engine::Vec2 gun, heart;
    float home;
};

// Platforms are listed by object number, not by their order on the track. In level 13 the third
// one, at 14.6, lies nearest the start, so sorting the values would break the match with
// make_platform1 to make_platform5.
const Layout kLayouts[] = {
    {11,
     {67.14f, 92.5f, 176.1f, 268, 357.4f},
     {54.35f, 126.4f, 229.8f},
     -8.9f,
     false,
     {210, -6.18f},
     {310, -6.18f},
     625},
    {12,
     {238.1f, 12.1f, 279, 345, 88.7f},
     {53, 135.5f, 240},
     -8.9f,
     false,
     {320, -8.7f},
     {367, -7},
     625},
    {13,
     {229.7f, 92.5f, 14.6f, 347, 266.4f},
     {54.35f, 126.4f, 229.8f},
     -8.9f,
     false,
     {320, -8.7f},
     {68, -9.4f},
     642},
    {14,
     {426.2f, 183.8f, 107.58f, 15.3f, 266.4f},
     {147.2f, 218, 335},
     -8.9f,
     false,
     {321, -7.4f},
     {398, -9},
     636},
    {15, {173, 312, 378, 200, 11.5f}, {160, 263, 81}, -10, true, {221, -6.5f}, {327, -10}, 636},
};

// Compares local positions, the form in which the table is given, and names the object in a
// failure because one test checks many.
void expectAt(engine::GameObject& o, engine::Vec3 want) {
    engine::Vec3 p = o.transform().localPosition();
    EXPECT_NEAR(p.x, want.x, 1e-4) << o.name() << " x";
    EXPECT_NEAR(p.y, want.y, 1e-4) << o.name() << " y";
    EXPECT_NEAR(p.z, want.z, 1e-4) << o.name() << " z";
}

class LevelLayout : public RunnerTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(LevelLayout, PlacesTheLevelsObjectsFromItsTable) {
    const Layout& l = GetParam();
    // The scene starts with part of the dragon group switched off: level 15 shows all of it.
    node(scene, "fireball")["active"] = false;
    launch(l.level);
    for (int i = 0; i < 5; ++i)
        expectAt(obj("make_platform" + std::to_string(i + 1)), {l.platforms[i], -11, 0});
    expectAt(obj("gap12"), {l.gaps[0], -8.14f, 0.47f});
    expectAt(obj("gap23"), {l.gaps[1], l.gapBY, 0.47f});
    expectAt(obj("gap34"), {l.gaps[2], -7.8f, 0.47f});
    expectAt(obj("gun_power"), {l.gun.x, l.gun.y, 0});
    expectAt(obj("heart_power"), {l.heart.x, l.heart.y, 0});
    expectAt(obj("parent_home"), {l.home, -8.2225f, 0});
    // activeSelf is an object's own flag and says nothing of its parents, so the nested visual is
    // checked by itself as well as the group above it.
    for (const char* d : {"Dragon", "obstacle_Dragon", "fireball", "Dragon/obstacle_Dragon/visual"})
        EXPECT_EQ(obj(d).activeSelf(), l.dragon)
            << d << (l.dragon ? " must be on in level 15" : " must be off");
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLayout, ::testing::ValuesIn(kLayouts), [](const auto& info) {
    return "Level" + std::to_string(info.param.level);
});

// The shipped scene, whatever its geometry: every object the runner binds is there, and it
// starts paused on the tap page with the level laid out.
TEST_P(LevelLayout, TheShippedSceneStartsTheRunner) {
    // Has to be set before launch, which loads the scene.
    shippedScene = true;
    launch(GetParam().level);
    // Stops the test here when the runner did not bind its objects, before they are used below.
    ASSERT_NE(mc().sprite_tap, nullptr)
        << "the runner did not start on the shipped 1stScene (see the log)";
    EXPECT_EQ(mc().platforms.size(), 5u);
    EXPECT_EQ(mc().obstacles.size(), 13u);
    EXPECT_EQ(moveCharacter::gamestate, moveCharacter::PAUSE);
    EXPECT_TRUE(showing("tapToRunPage"));
    EXPECT_NEAR(obj("make_platform1").transform().localPosition().x, GetParam().platforms[0], 1e-4);
    EXPECT_EQ(obj("Dragon").activeSelf(), GetParam().dragon);
}

// Levels without a table of their own. 10 and 16 sit just outside the 11 to 15 that have one, so a
// range check off by one would show. The far positions such as 3000 and 9000 are the test scene's
// own.
class OtherLevel : public RunnerTest, public ::testing::WithParamInterface<int> {};

TEST_P(OtherLevel, LeavesTheScenesOwnLayout) {
    launch(GetParam());
    expectAt(obj("make_platform1"), {0, -11, 0});
    expectAt(obj("make_platform3"), {3000, -11, 0});
    expectAt(obj("gap23"), {0, -8, 0.47f});
    expectAt(obj("gun_power"), {9000, 50, 0});
    expectAt(obj("heart_power"), {9100, 50, 0});
    expectAt(obj("parent_home"), {10000, -8.2225f, 0});
    EXPECT_TRUE(obj("Dragon").activeSelf());
    EXPECT_TRUE(obj("fireball").activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, OtherLevel, ::testing::Values(0, 10, 16),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace runnertest
