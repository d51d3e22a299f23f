// Sampling clips: linear keys, stepped sprite keys, looping and once time, partial axes.
#include <gtest/gtest.h>

#include "platform/anim/animation_clip.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"

using engine::Channel;
using engine::Curve;
using engine::Vec3;

namespace {

// Checks how curves turn a time into a value and how a clip writes those values to objects. The
// helpers build a vector curve and compare vectors within a tolerance. The first tests sample
// curves and clip time alone, with no engine. The last builds a small hierarchy and applies a
// whole clip at one moment, covering paths, axis masks and a path that leads nowhere.
Curve vectorCurve(Channel ch, std::vector<engine::VectorKey> keys, uint8_t axes = Curve::kAllAxes) {
    Curve c;
    c.channel = ch;
    c.axes = axes;
    c.keys = std::move(keys);
    return c;
}

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(ClipSampling, VectorKeysInterpolateLinearlyAndHoldOutsideTheKeys) {
    Curve c =
        vectorCurve(Channel::Position, {{0.5f, {0, 0, 0}}, {1.5f, {10, -2, 4}}, {2, {10, 0, 4}}});
    struct Case {
        float t;
        Vec3 expected;
    };
    // At 1.25 s the curve is three quarters of the way from the 0.5 s key to the 1.5 s key, which
    // gives (7.5, -1.5, 3). Times 0 and 3 lie outside the keys and hold the nearest one.
    std::vector<Case> cases{Case{0, {0, 0, 0}},      Case{0.5f, {0, 0, 0}},
                            Case{1, {5, -1, 2}},     Case{1.25f, {7.5f, -1.5f, 3}},
                            Case{1.5f, {10, -2, 4}}, Case{1.75f, {10, -1, 4}},
                            Case{3, {10, 0, 4}}};
    // Forward as a clip plays, then back, as a loop wraps: each look is right whatever the last.
    cases.insert(cases.end(), cases.rbegin(), cases.rend());
    for (Case k : cases) {
        SCOPED_TRACE(k.t);
        expectNear(c.vectorAt(k.t), k.expected);
    }
}

TEST(ClipSampling, SpriteKeysStep) {
    Curve names;
    names.channel = Channel::SpriteName;
    names.names = {{0, "zidev_cry_1"}, {0.3f, "zidev_cry_2"}, {0.6f, "zidev_cry_3"}};
    EXPECT_EQ(names.nameAt(0.29f), "zidev_cry_1");
    // A key counts from its exact time on: 0.29 still gives the first name, 0.3 the second.
    EXPECT_EQ(names.nameAt(0.3f), "zidev_cry_2");
    EXPECT_EQ(names.nameAt(5), "zidev_cry_3");

    // These keys are numbers, yet this channel steps: a linear curve would give 0.225 at 0.09 s.
    Curve frames = vectorCurve(Channel::TextureOffset, {{0, {0, 0, 0}}, {0.1f, {0.25f, 0, 0}}});
    expectNear(frames.vectorAt(0.09f), {0, 0, 0});  // a sheet frame, never half-way between two
    expectNear(frames.vectorAt(0.1f), {0.25f, 0, 0});
}

TEST(ClipSampling, LoopingTimeWrapsAndOnceTimeHoldsAtTheEnd) {
    engine::AnimationClip clip;
    clip.length = 2;
    clip.loop = true;
    EXPECT_FLOAT_EQ(clip.clipTime(0.5), 0.5f);
    EXPECT_FLOAT_EQ(clip.clipTime(2.5), 0.5f);
    // A time on a loop's exact end is the start of the next round: 4 is twice the length of 2, so
    // 0.
    EXPECT_FLOAT_EQ(clip.clipTime(4), 0);
    clip.loop = false;
    EXPECT_FLOAT_EQ(clip.clipTime(2.5), 2);
}

class ClipApply : public coretest::EngineTest {};

TEST_F(ClipApply, PosesChildrenByPathAndDrivesOnlyTheNamedAxes) {
    auto& e = makeEngine();
    auto* root = e.createObject("tree");
    auto* leaf = e.createObject("leaf", e.createObject("visual", root));
    // Nonzero on each axis, so an axis that the clip should leave alone shows if it is
    // overwritten.
    root->transform().setLocalPosition({7, 8, 9});
    auto& sprite = leaf->add<engine::SpriteRenderer>();
    auto& ui = leaf->add<engine::UISprite>();

    engine::AnimationClip clip;
    clip.length = 1;
    // The mask 0b010 drives y alone. At 0.5 s the value 1 replaces the 8 rather than adding to it,
    // giving (7, 1, 9).
    clip.curves.push_back(vectorCurve(Channel::Position, {{0, {0, 0, 0}}, {1, {0, 2, 0}}}, 0b010));
    clip.curves.push_back(vectorCurve(Channel::Rotation, {{0, {0, 0, 0}}, {1, {0, 0, 40}}}));
    clip.curves.back().path = "visual";
    Curve tex;
    tex.path = "visual/leaf";
    tex.channel = Channel::Texture;
    tex.names = {{0, "tree_a"}, {0.5f, "tree_b"}};
    clip.curves.push_back(tex);
    // push_back stored a copy, so tex can be changed and added again. Both curves share path and
    // keys, and the channel alone decides whether the sprite's material or the UI sprite gets the
    // name.
    tex.channel = Channel::SpriteName;
    clip.curves.push_back(tex);
    clip.curves.push_back(vectorCurve(Channel::Scale, {{0, {2, 2, 2}}}));
    // No such child exists; apply() must report this path in missing.
    clip.curves.back().path = "visual/gone";

    std::vector<std::string> missing;
    clip.apply(*root, 0.5f, &missing);
    expectNear(root->transform().localPosition(), {7, 1, 9});
    expectNear(root->child("visual")->transform().localEulerAngles(), {0, 0, 20});
    EXPECT_EQ(sprite.material.texture, "tree_b");
    EXPECT_EQ(ui.spriteName, "tree_b");
    EXPECT_EQ(missing, std::vector<std::string>{"visual/gone"});
}

}  // namespace
