// Order of the lifecycle callbacks, activation, destruction and scene loads.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using namespace coretest;
using engine::GameObject;
using Strings = std::vector<std::string>;

namespace {
// Two active roots and an inactive child, so that one load shows both the order between objects
// and what is left out.
const char* kTwoObjects = R"([
  {"name": "a", "components": [{"type": "Probe"}]},
  {"name": "b", "components": [{"type": "Probe"}],
   "children": [{"name": "c", "active": false, "components": [{"type": "Probe"}]}]}
])";
}

TEST_F(EngineTest, SceneLoadCreatesEverythingBeforeAnyStart) {
    data.scene("s", kTwoObjects);
    // The load itself runs awake and enable object by object, then tells all active ones that the
    // scene is loaded. Starts and updates wait for the first frame, where every start comes before
    // the first update.
    makeEngine().loadSceneNow("s");
    frames(1);
    // c is inactive: it is not woken until it is switched on.
    EXPECT_EQ(journal(), (Strings{"a.awake", "a.enable", "b.awake", "b.enable", "a.loaded:s",
                                  "b.loaded:s", "a.start", "b.start", "a.update", "b.update"}));
    journal().clear();
    // Switching on for the first time wakes and enables c within this very call; only its start
    // waits for the next frame.
    eng->find("c")->setActive(true);
    EXPECT_EQ(journal(), (Strings{"c.awake", "c.enable"}));
    journal().clear();
    frames(1);
    EXPECT_EQ(journal(), (Strings{"c.start", "a.update", "b.update", "c.update"}));
}

TEST_F(EngineTest, ObjectCreatedDuringAFrameStartsOnTheNext) {
    data.scene("s", R"([{"name": "a", "components": [{"type": "Probe"}]}])");
    makeEngine().loadSceneNow("s");
    frames(1);
    journal().clear();
    // Creates one object from inside an update. It writes nothing to the journal, so only the
    // Probes show there.
    struct Spawner : engine::Behaviour {
        bool done = false;
        void update() override {
            // Without the flag every later frame would add another "late".
            if (done) return;
            done = true;
            engine().createObject("late")->add<Probe>();
        }
    };
    eng->createObject("spawner")->add<Spawner>();
    frames(1);  // spawner starts and spawns during its first update
    // awake and enable run inside add(), in the middle of the frame, but the new object gets
    // neither start nor update in it.
    EXPECT_EQ(journal(), (Strings{"a.update", "late.awake", "late.enable"}));
    journal().clear();
    frames(1);
    // Starts run ahead of all updates, so late.start comes even before the update of the older a.
    EXPECT_EQ(journal(), (Strings{"late.start", "a.update", "late.update"}));
}

TEST_F(EngineTest, ActivationSwitchesTheSubtreeOncePerComponent) {
    data.scene("s", R"([{"name": "p", "components": [{"type": "Probe"}], "children": [
        {"name": "k1", "components": [{"type": "Probe"}], "children": [
            {"name": "k2", "components": [{"type": "Probe"}]}]},
        {"name": "off", "active": false, "components": [{"type": "Probe"}]}]}])");
    makeEngine().loadSceneNow("s");
    frames(1);
    journal().clear();

    GameObject* p = eng->find("p");
    p->setActive(false);
    // Parents come before their children. "off" was already inactive, so it hears nothing.
    EXPECT_EQ(journal(), (Strings{"p.disable", "k1.disable", "k2.disable"}));
    // activeSelf is the object's own switch; activeInHierarchy also needs every parent to be on.
    // Switching off p leaves the switch of k2 as it was.
    EXPECT_FALSE(eng->find("k2")->activeInHierarchy());
    EXPECT_TRUE(eng->find("k2")->activeSelf());
    journal().clear();
    p->setActive(false);  // no change, no callbacks
    frames(2);            // inactive objects get no update
    EXPECT_TRUE(journal().empty());

    p->setActive(true);
    EXPECT_EQ(journal(), (Strings{"p.enable", "k1.enable", "k2.enable"}));
    // Switching p back on brings back only what its own switch allows, so "off" stays off.
    EXPECT_FALSE(eng->find("off")->activeInHierarchy());

    // Find by name sees inactive objects; paths go below the root.
    EXPECT_NE(eng->find("off"), nullptr);
    EXPECT_EQ(eng->findPath("p/k1/k2"), eng->find("k2"));
    // child() takes a path relative to p, while findPath starts at the root's name; a path that
    // leads nowhere gives null.
    EXPECT_EQ(p->child("k1/k2"), eng->find("k2"));
    EXPECT_EQ(p->child("k1/nope"), nullptr);
    EXPECT_EQ(eng->find("k2")->path(), "p/k1/k2");
}

TEST_F(EngineTest, DisabledComponentGetsNoUpdateAndNoStartUntilEnabled) {
    data.scene("s", R"([{"name": "a", "components": [{"type": "Probe", "enabled": false}]}])");
    makeEngine().loadSceneNow("s");
    frames(2);
    // awake needs only an active object, but enable and start also need an enabled component.
    EXPECT_EQ(journal(), (Strings{"a.awake"}));
    journal().clear();
    // The enable callback comes first; the delayed start then runs in the next frame, just ahead
    // of the first update.
    eng->find("a")->get<Probe>()->setEnabled(true);
    frames(1);
    EXPECT_EQ(journal(), (Strings{"a.enable", "a.start", "a.update"}));
}

TEST_F(EngineTest, SceneLoadTakesEffectAtTheEndOfTheFrame) {
    data.scene("one", R"([{"name": "keep", "components": [{"type": "Probe"}]},
                          {"name": "old", "components": [{"type": "Probe"}]}])");
    data.scene("two", R"([{"name": "new", "components": [{"type": "Probe"}]}])");
    makeEngine().loadSceneNow("one");
    eng->dontDestroyOnLoad(eng->find("keep"));
    frames(1);
    journal().clear();

    // This only asks for the load. Until the frame ends, the old scene is active and its objects
    // can still be used.
    eng->loadScene("two");
    EXPECT_EQ(eng->activeScene(), "one");
    EXPECT_NE(eng->find("old"), nullptr);
    frames(1);
    EXPECT_EQ(eng->activeScene(), "two");
    // The updates of the frame finish first, then the old objects are disabled and destroyed, and
    // only then is the new scene woken. "keep" is not woken again but does hear of the new scene.
    // new.start is not here because it waits for the next frame.
    EXPECT_EQ(journal(), (Strings{"keep.update", "old.update", "old.disable", "old.destroy",
                                  "new.awake", "new.enable", "keep.loaded:two", "new.loaded:two"}));
    EXPECT_EQ(eng->find("old"), nullptr);
    EXPECT_NE(eng->find("keep"), nullptr);
}

TEST_F(EngineTest, AMissingSceneIsLoggedAndTheGameStays) {
    data.scene("one", R"([{"name": "a"}])");
    makeEngine().loadSceneNow("one");
    engine::log::Capture cap;
    // No scene of this name was given to the data. The failure must be noticed before the old
    // scene is torn down, or the game would be left with no objects.
    eng->loadScene("2ndScene");
    frames(1);
    EXPECT_EQ(eng->activeScene(), "one");
    EXPECT_NE(eng->find("a"), nullptr);
    EXPECT_EQ(cap.count("cannot load scene \"2ndScene\""), 1) << cap.text();
}

TEST_F(EngineTest, DestroyAtTheEndOfTheFrameAndAfterADelay) {
    data.scene("s", R"([{"name": "now", "components": [{"type": "Probe"}]},
                        {"name": "later", "components": [{"type": "Probe"}],
                         "children": [{"name": "kid", "components": [{"type": "Probe"}]}]}])");
    makeEngine().loadSceneNow("s");
    frames(1);
    // The reference turns false once its object is gone, where a plain pointer would dangle. That
    // makes it fit for checking after the destroy.
    engine::ObjectRef laterRef = eng->find("later");
    eng->destroy(eng->find("now"));
    EXPECT_NE(eng->find("now"), nullptr);  // still there until the frame ends
    // The delay is half a second of game time, 30 frames of 1/60 s.
    eng->destroy(eng->find("later"), 0.5);
    frames(1);
    EXPECT_EQ(eng->find("now"), nullptr);
    frames(28);  // 29 frames = 0.483 s
    EXPECT_TRUE(laterRef);
    frames(1);  // 0.5 s
    EXPECT_FALSE(laterRef);
    // Children go with their parent, though only "later" was named.
    EXPECT_EQ(eng->find("kid"), nullptr);
    int destroys = 0;
    for (auto& j : journal())
        destroys += j.ends_with(".destroy");
    // One each for "now", "later" and "kid": nobody is destroyed twice and nobody is forgotten.
    EXPECT_EQ(destroys, 3);
}

TEST_F(EngineTest, UpdatesFollowTheListAsObjectsComeAndGo) {
    // A behaviour with the empty default update is passed over, and a destroy moves the
    // others up the list: neither may shift an update to another behaviour or lose one.
    data.scene("s", R"([{"name": "a", "components": [{"type": "Probe"}]}])");
    makeEngine().loadSceneNow("s");
    eng->createObject("plain")->add<engine::Behaviour>();
    eng->createObject("b")->add<Probe>();
    eng->createObject("c")->add<Probe>();
    // After these frames a, plain, b and c have all been started, and a stands at the head of the
    // list.
    frames(2);
    eng->destroy(eng->find("a"));
    frames(1);
    journal().clear();
    frames(1);
    // Each of the two left is updated exactly once and in the order of creation.
    EXPECT_EQ(journal(), (Strings{"b.update", "c.update"}));
    eng->createObject("d")->add<Probe>();
    // Cleared after d is added, so its awake and enable, which ran at once, are not in the list
    // below.
    journal().clear();
    frames(1);
    // d is started before any update of the frame and then updated last, as the newest.
    EXPECT_EQ(journal(), (Strings{"d.start", "b.update", "c.update", "d.update"}));
}

// A service found once is found quickly after: one provided in its place must be what is
// found from then on.
TEST_F(EngineTest, AServiceProvidedAgainReplacesTheOneFoundBefore) {
    makeEngine();
    // Services are looked up by their C++ type, so a type local to this test cannot meet another
    // one.
    struct Clock {
        int n;
    };
    // Looking before anything is provided also checks that a failed search is not remembered.
    EXPECT_EQ(eng->service<Clock>(), nullptr);
    eng->provide(std::make_shared<Clock>(Clock{1}));
    EXPECT_EQ(eng->require<Clock>().n, 1);
    eng->provide(std::make_shared<Clock>(Clock{2}));
    EXPECT_EQ(eng->require<Clock>().n, 2);
}

TEST_F(EngineTest, TimeScaleZeroFreezesScaledTimeButUpdatesRun) {
    data.scene("s", R"([{"name": "a", "components": [{"type": "Probe"}]}])");
    makeEngine().loadSceneNow("s");
    frames(60);
    // The fixture runs with a fixed step of 1/60 s, so 60 frames are exactly one second whatever
    // the machine's speed.
    EXPECT_NEAR(eng->time().unscaledTime, 1.0, 1e-9);
    EXPECT_NEAR(eng->time().time, 1.0, 1e-9);
    EXPECT_FLOAT_EQ(eng->deltaTime(), float(1.0 / 60.0));
    eng->setTimeScale(0);
    frames(30);
    EXPECT_NEAR(eng->time().time, 1.0, 1e-9);
    EXPECT_EQ(eng->deltaTime(), 0.0f);
    // 60 updates at normal speed and 30 while frozen: a scale of zero stops the time, not the
    // callbacks.
    EXPECT_EQ(eng->find("a")->get<Probe>()->updates, 90);
    eng->setFixedStep(false);
    eng->setTimeScale(1);
    // With the fixed step off, the time passed to step() counts, here 0.5 s, which the cap brings
    // down to 0.1 s.
    eng->step(0.5);  // a stall is capped at a tenth of a second
    EXPECT_FLOAT_EQ(eng->deltaTime(), 0.1f);
}

TEST_F(EngineTest, AThrowingCallbackEndsOnlyItselfAndIsLoggedOnce) {
    // The failing object comes first in the list, so b is updated only if the exception is caught
    // for each callback by itself.
    data.scene("s", R"([{"name": "a", "components": [{"type": "Probe", "throwAt": "update"}]},
                        {"name": "b", "components": [{"type": "Probe"}]}])");
    makeEngine().loadSceneNow("s");
    engine::log::Capture cap;
    frames(1);
    EXPECT_EQ(cap.count("Probe.update on 'a': probe failure in update"), 1) << cap.text();
    EXPECT_EQ(eng->find("b")->get<Probe>()->updates, 1);
    frames(1);  // the next frame calls it again
    // A failed update does not switch the component off: it is called, and logged, again. A failed
    // awake or start does switch it off, as a later test shows.
    EXPECT_EQ(cap.count("probe failure in update"), 2);
    EXPECT_EQ(eng->find("b")->get<Probe>()->updates, 2);
}

TEST_F(EngineTest, AppPauseAndFocusReachActiveStartedBehaviours) {
    data.scene("s", R"([{"name": "a", "components": [{"type": "Probe"}]},
                        {"name": "off", "active": false, "components": [{"type": "Probe"}]}])");
    makeEngine().loadSceneNow("s");
    // A focus event in the very first frame comes before any start: nobody has bound its
    // objects yet, so nobody hears it.
    eng->queueAppFocus(true);
    frames(1);
    EXPECT_EQ(journal(), (Strings{"a.awake", "a.enable", "a.loaded:s", "a.start", "a.update"}));
    journal().clear();
    // Both events wait for the next frame and are delivered in this order, ahead of its updates.
    eng->queueAppPause(true);
    eng->queueAppFocus(false);
    frames(1);
    // The inactive "off" hears neither, and the early focus event from before the first start was
    // dropped, not delivered late.
    EXPECT_EQ(journal(), (Strings{"a.pause", "a.blur", "a.update"}));
}

TEST_F(EngineTest, AComponentWhoseSetUpFailsIsSwitchedOffNotUpdatedOnBrokenState) {
    data.scene("s", R"([{"name": "a", "components": [{"type": "Probe", "throwAt": "start"}]},
                        {"name": "b", "components": [{"type": "Probe", "throwAt": "awake"}]}])");
    // The capture must be in place before the load, because the awake of b already fails inside
    // loadSceneNow.
    engine::log::Capture cap;
    makeEngine().loadSceneNow("s");
    // Several frames, so that a start tried again would show as a second log line.
    frames(3);
    EXPECT_EQ(eng->find("a")->get<Probe>()->updates, 0);
    EXPECT_EQ(eng->find("b")->get<Probe>()->updates, 0);
    EXPECT_EQ(cap.count("Probe on 'a' is switched off: its start failed"), 1) << cap.text();
    EXPECT_EQ(cap.count("Probe on 'b' is switched off: its awake failed"), 1) << cap.text();
}
