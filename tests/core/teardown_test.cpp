// Many trees leaving at once (a scene swap, a frame's destroys): each tree hears its callbacks as
// if it left alone, and nothing is destroyed twice or left half in the lists.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using namespace coretest;
using Strings = std::vector<std::string>;

TEST_F(EngineTest, LeavingASceneTakesEachTreeInTurn) {
    data.scene("one", R"([
      {"name": "a", "components": [{"type": "Probe"}],
       "children": [{"name": "a1", "components": [{"type": "Probe"}]}]},
      {"name": "b", "components": [{"type": "Probe"}]}])");
    data.scene("two", "[]");
    makeEngine().loadSceneNow("one");
    frames(1);
    journal().clear();
    eng->loadSceneNow("two");
    EXPECT_EQ(journal(), (Strings{"a.disable", "a1.disable", "a.destroy", "a1.destroy", "b.disable",
                                  "b.destroy"}));
    EXPECT_TRUE(eng->objects().empty());
    frames(1);  // nothing of the old scene is updated or started
    EXPECT_EQ(journal().size(), 6u);
}

TEST_F(EngineTest, AChildQueuedWithItsParentIsDestroyedOnce) {
    data.scene("s", R"([{"name": "p", "components": [{"type": "Probe"}],
                         "children": [{"name": "c", "components": [{"type": "Probe"}]}]},
                        {"name": "keep", "children": [{"name": "k"}]}])");
    makeEngine().loadSceneNow("s");
    frames(1);
    journal().clear();
    eng->destroy(eng->find("c"));
    eng->destroy(eng->find("p"));
    eng->destroy(eng->find("k"));
    frames(1);
    EXPECT_EQ(journal(), (Strings{"p.update", "c.update", "c.disable", "c.destroy", "p.disable",
                                  "p.destroy"}));
    ASSERT_NE(eng->find("keep"), nullptr);
    EXPECT_TRUE(eng->find("keep")->children().empty());
    EXPECT_EQ(eng->objects().size(), 1u);
}

TEST_F(EngineTest, AVeryDeepTreeLeavesWithoutRecursion) {
    data.scene("empty", "[]");
    makeEngine();
    engine::GameObject* parent = nullptr;
    for (int i = 0; i < 200000; ++i)
        parent = eng->createObject("n", parent);
    eng->loadSceneNow("empty");
    EXPECT_TRUE(eng->objects().empty());
}
