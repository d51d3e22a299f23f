// The Animation component in a running engine: play, stop, time, activity and scene data.
#include <gtest/gtest.h>

#include "platform/anim/animation.h"
#include "platform/anim/animation_system.h"
#include "support/engine_fixture.h"

namespace {

// Steps a running engine and checks how Animation components keep time, write poses and report
// errors. SetUp writes small clip files, attaches the animation system to a new engine and builds
// a tree with a "visual" child, so a test starts with an idle component that holds two clips.
// Tests play or stop a clip, advance with frames() and read back time() or the transforms. The
// first frame after a play shows time 0, so n frames reach (n - 1) * kFrame. The parameterised
// suite at the end loads faulty scenes and checks the error text.
constexpr float kFrame = 1.0f / 60;

// Anim_Bob: loops over 1 s, the child "visual" rising 0 -> 1 -> 0 in local y.
// Anim_Once: 0.5 s once, the object's own x from 0 to 5.
class AnimationTest : public coretest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::registerAnimComponents();
        data.write("clips/Anim_Bob.json", R"({"length": 1, "loop": true, "curves": [
            {"path": "visual", "property": "position.y",
             "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}, {"time": 1, "value": 0}]}]})");
        data.write("clips/Anim_Once.json", R"({"length": 0.5, "curves": [
            {"property": "position.x", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 5}]}]})");
        // Has no "length" on purpose: the "broken clip file" scene below names this clip to
        // provoke the error.
        data.write("clips/Anim_Broken.json", R"({"curves": []})");
        // Must come before the createObject calls, which work on the engine made here.
        engine::attachAnimation(makeEngine());
        obj = eng->createObject("tree");
        visual = eng->createObject("visual", obj);
        anim = &obj->add<engine::Animation>();
        anim->addClip("Anim_Bob");
        anim->addClip("Anim_Once");
    }
    float visualY() const { return visual->transform().localPosition().y; }

    engine::GameObject* obj = nullptr;
    engine::GameObject* visual = nullptr;
    engine::Animation* anim = nullptr;
};

TEST_F(AnimationTest, AClipShowsItsFirstKeyThenAdvancesWithFrameTime) {
    // A start y of 9 is far from the first key, so reading 0 after one frame proves that the clip
    // wrote it.
    visual->transform().setLocalPosition({3, 9, 4});
    anim->play("Anim_Bob");
    frames(1);
    EXPECT_FLOAT_EQ(visualY(), 0);
    frames(15);  // a quarter of the loop
    EXPECT_NEAR(visualY(), 0.5f, 1e-4f);
    EXPECT_EQ(visual->transform().localPosition().x, 3);  // only y is the clip's
    EXPECT_EQ(obj->transform().localPosition(), engine::Vec3{});
}

TEST_F(AnimationTest, PlayingAPlayingClipGoesOnAndStopRewinds) {
    anim->play("Anim_Bob");
    frames(11);
    // If this restarted the clip, the next frame would show time 0 instead of 11 * kFrame.
    anim->play("Anim_Bob");
    frames(1);
    EXPECT_NEAR(anim->time("Anim_Bob"), 11 * kFrame, 1e-5);
    anim->stop("Anim_Bob");
    EXPECT_FALSE(anim->isPlaying("Anim_Bob"));
    EXPECT_EQ(anim->time("Anim_Bob"), 0);
    // About 0.37 here (2 * 11/60), which neither a rewind to the first key nor further playing
    // would leave in place.
    float held = visualY();
    frames(5);
    EXPECT_EQ(visualY(), held);  // a stopped clip leaves the pose alone
    anim->play("Anim_Bob");
    frames(1);
    EXPECT_FLOAT_EQ(visualY(), 0);  // and starts over
}

TEST_F(AnimationTest, PlayStopsTheComponentsOtherClip) {
    anim->play("Anim_Bob");
    frames(3);
    anim->play("Anim_Once");
    EXPECT_EQ(anim->playingClips(), std::vector<std::string>{"Anim_Once"});
    // Without a name, stop() ends whichever clip is playing, here Anim_Once.
    anim->stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(anim->time("Anim_Bob"), 0);
}

TEST_F(AnimationTest, LoopsWrapAndOnceClipsStopAtTheirLastPose) {
    anim->play("Anim_Bob");
    frames(1 + 75);  // 1.25 s: a quarter into the second loop
    EXPECT_NEAR(visualY(), 0.5f, 1e-3f);
    EXPECT_TRUE(anim->isPlaying("Anim_Bob"));

    anim->play("Anim_Once");
    // Thirty frames reach 29/60 s, just short of the 0.5 s length; the next one reaches 30/60 s
    // and ends the clip.
    frames(1 + 29);
    EXPECT_TRUE(anim->isPlaying("Anim_Once"));
    frames(1);
    EXPECT_FALSE(anim->isPlaying("Anim_Once"));
    // The frame that ends the clip must still write the last key. Stopping before posing would
    // leave x at 5 * 29/30, about 4.83.
    EXPECT_FLOAT_EQ(obj->transform().localPosition().x, 5);
    EXPECT_EQ(anim->time("Anim_Once"), 0);
}

TEST_F(AnimationTest, TimeScaleZeroAndInactiveObjectsFreezeTheClip) {
    anim->play("Anim_Bob");
    frames(7);
    eng->setTimeScale(0);
    frames(10);
    EXPECT_NEAR(anim->time("Anim_Bob"), 6 * kFrame, 1e-5);
    eng->setTimeScale(1);

    obj->setActive(false);
    frames(10);
    EXPECT_NEAR(anim->time("Anim_Bob"), 6 * kFrame, 1e-5);
    // Switching the object off pauses the clip rather than stopping it: it keeps its time and goes
    // on to 7 * kFrame with the next active frame.
    EXPECT_TRUE(anim->isPlaying("Anim_Bob"));
    obj->setActive(true);
    frames(1);
    EXPECT_NEAR(anim->time("Anim_Bob"), 7 * kFrame, 1e-5);
}

TEST_F(AnimationTest, PlayOnAnInactiveObjectStartsWhenItComesBack) {
    // A star-killed tree is switched off; the recycling plays its clip before switching it on.
    obj->setActive(false);
    // The play is accepted while the object is off, but its clock waits: of the two frames after
    // the return, the first shows time 0 and the second kFrame.
    anim->play("Anim_Bob");
    frames(3);
    EXPECT_EQ(anim->time("Anim_Bob"), 0);
    obj->setActive(true);
    frames(2);
    EXPECT_NEAR(anim->time("Anim_Bob"), kFrame, 1e-5);
}

TEST_F(AnimationTest, AnUnknownClipIsLoggedOnceAndIgnored) {
    engine::log::Capture log;
    anim->play("Anim_Nope");
    anim->play("Anim_Nope");
    frames(1);
    EXPECT_EQ(log.count("Anim_Nope"), 1) << log.text();
    EXPECT_FALSE(anim->isPlaying("Anim_Nope"));
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, AMissingChildIsLoggedOnce) {
    engine::log::Capture log;
    eng->destroy(visual);
    anim->play("Anim_Bob");
    frames(5);
    // Five frames run without the child, yet the message comes once. The pattern includes the
    // quotes, so it counts the name as the message prints it.
    EXPECT_EQ(log.count("\"visual\""), 1) << log.text();
}

// A playing clip poses what its path leads to now, not what it led to when the clip started:
// the child renamed, moved away, destroyed, or another of its name put in its place.
TEST_F(AnimationTest, AClipFollowsItsPathThroughChangesOfTheHierarchy) {
    using engine::GameObject;
    // Each case changes the hierarchy in mid-play, then says which of the two children must still
    // move.
    const struct {
        const char* name;
        void (*change)(engine::Engine&, GameObject* visual, GameObject* other);
        bool visualPosed, otherPosed;  // visualPosed is not read once visual is destroyed
    } kCases[] = {
        {"renamed", [](engine::Engine&, GameObject* v, GameObject*) { v->setName("old"); }, false,
         false},
        {"other_renamed_in",
         [](engine::Engine&, GameObject* v, GameObject* o) {
             v->setName("old");
             o->setName("visual");
         },
         false, true},
        {"moved_away", [](engine::Engine&, GameObject* v, GameObject*) { v->setParent(nullptr); },
         false, false},
        {"moved_back",
         [](engine::Engine&, GameObject* v, GameObject*) {
             // Read before detaching, since v has no parent to ask for afterwards.
             GameObject* up = v->parent();
             v->setParent(nullptr);
             v->setParent(up);
         },
         true, false},
        {"destroyed_other_named_in",
         [](engine::Engine& e, GameObject* v, GameObject* o) {
             e.destroy(v);
             o->setName("visual");
         },
         false, true},
    };
    for (auto& c : kCases) {
        SCOPED_TRACE(c.name);
        GameObject* root = eng->createObject("tree");
        GameObject* v = eng->createObject("visual", root);
        GameObject* o = eng->createObject("other", root);
        auto& a = root->add<engine::Animation>();
        a.addClip("Anim_Bob");
        a.play("Anim_Bob");
        // Leaves the clip at 14/60 s. The six frames that follow end at 20/60 s, still on the
        // rising half before 0.5 s, so a posed child's y changes from 0.5 to about 0.67 between
        // the two readings.
        frames(15);
        // Taken from the case's name, so a new case that destroys v needs a name starting with
        // "destroyed", or v is read after it is gone.
        const bool destroyed = std::string(c.name).starts_with("destroyed");
        c.change(*eng, v, o);
        frames(1);  // a destroy takes effect at the end of the frame
        // Read after the frame that takes in the change, so a shift caused by the change itself
        // does not count as being posed.
        const float visualAt = destroyed ? 0 : v->transform().localPosition().y,
                    otherAt = o->transform().localPosition().y;
        frames(5);
        if (!destroyed) {
            EXPECT_EQ(v->transform().localPosition().y != visualAt, c.visualPosed);
        }
        EXPECT_EQ(o->transform().localPosition().y != otherAt, c.otherPosed);
        eng->destroy(root);
        // A detached v is out of root's reach and needs its own destroy. Testing destroyed first
        // keeps a dead v from being dereferenced.
        if (!destroyed && !v->parent()) eng->destroy(v);
        frames(1);
    }
}

TEST_F(AnimationTest, ScenesNameTheirClipsAndMayPlayOneWhenEnabled) {
    data.scene("s", R"([{"name": "obstacle_tree1", "components": [
        {"type": "Animation", "clips": ["Anim_Bob", "Anim_Once"], "playAutomatically": "Anim_Bob"}],
        "children": [{"name": "visual"}]}])");
    eng->loadSceneNow("s");
    auto* a = eng->find("obstacle_tree1")->get<engine::Animation>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->clipNames(), (std::vector<std::string>{"Anim_Bob", "Anim_Once"}));
    // Checked before any frame has run: loading the scene is enough to start the clip.
    EXPECT_TRUE(a->isPlaying("Anim_Bob"));
    // One frame at time 0 and 15 more reach 0.25 s, where y is 2 * 0.25.
    frames(16);
    EXPECT_NEAR(eng->find("visual")->transform().localPosition().y, 0.5f, 1e-4f);
}

// One faulty component: its JSON text goes into the scene as it stands, and the error must contain
// each string of mustMention.
struct BadScene {
    const char* label;
    const char* component;
    std::vector<std::string> mustMention;
};

// GoogleTest finds this by argument type and prints the label for a failed case instead of the
// struct's raw bytes.
void PrintTo(const BadScene& c, std::ostream* os) {
    *os << c.label;
}

class BadAnimationScene : public AnimationTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadAnimationScene, IsASceneError) {
    const BadScene& b = GetParam();
    data.scene("bad", std::string(R"([{"name": "dragon", "components": [)") + b.component + "]}]");
    // Stays empty when nothing is thrown, which the ASSERT below turns into a failure before the
    // text is searched.
    std::string message;
    try {
        eng->loadSceneNow("bad");
    } catch (const engine::SceneError& e) {
        message = e.what();
    }
    ASSERT_FALSE(message.empty()) << b.label;
    EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
    EXPECT_NE(message.find("'dragon'"), std::string::npos) << message;
    for (auto& m : b.mustMention)
        EXPECT_NE(message.find(m), std::string::npos) << message;
}

// Anim_Once exists as a file, so "auto clip not held" fails because the component's own list lacks
// it. "broken clip file" checks that a fault inside the clip file surfaces through the scene
// error, with the clip file's name and the field.
INSTANTIATE_TEST_SUITE_P(
    Files, BadAnimationScene,
    ::testing::Values(
        BadScene{"unknown clip",
                 R"({"type": "Animation", "clips": ["Anim_Dragn"]})",
                 {"'clips'", "Anim_Dragn"}},
        BadScene{"broken clip file",
                 R"({"type": "Animation", "clips": ["Anim_Broken"]})",
                 {"'clips'", "Anim_Broken.json", "'length'"}},
        BadScene{
            "auto clip not held",
            R"({"type": "Animation", "clips": ["Anim_Bob"], "playAutomatically": "Anim_Once"})",
            {"'playAutomatically'", "Anim_Once"}},
        BadScene{
            "clip twice", R"({"type": "Animation", "clips": ["Anim_Bob", "Anim_Bob"]})", {"twice"}},
        BadScene{"unknown field", R"({"type": "Animation", "clip": "Anim_Bob"})", {"'clip'"}}));

}  // namespace
