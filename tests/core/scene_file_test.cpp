// Scene and prefab files: what loads, and the one clear error for each way a file can be wrong.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using namespace coretest;

TEST_F(EngineTest, ScenesReferToObjectsAndBindHandlers) {
    data.scene("s", R"([
      {"name": "character", "components": [{"type": "Probe", "label": "ch"}]},
      {"name": "UI Root", "children": [
        {"name": "btn", "components": [{"type": "Linker", "number": 7, "other": "./Label",
                                        "onClick": {"target": "character", "handler": "ping"}}],
         "children": [{"name": "Label"}]}]}])");
    makeEngine().loadSceneNow("s");
    auto* link = eng->findPath("UI Root/btn")->get<Linker>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->number, 7);
    EXPECT_EQ(link->other, eng->findPath("UI Root/btn/Label"));
    ASSERT_TRUE(link->onClick.bound());
    journal().clear();
    link->onClick.invoke(nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"ch.ping"}));
}

TEST_F(EngineTest, PrefabInstancesTakeTheirSettingsAndOverrides) {
    data.write("prefabs/Pages.json", R"({"name": "Pages", "children": [
        {"name": "replayPage", "active": true, "components": [{"type": "Linker", "number": 1}]},
        {"name": "tapToRunPage"}]})");
    data.write("prefabs/Prefabs/ScoreCoin.json", R"({"name": "ScoreCoin", "scale": [2, 2, 2]})");
    data.scene("s", R"([{"prefab": "Pages", "name": "UI Root", "position": [1, 2, 3],
        "overrides": {"replayPage": {"active": false, "components": {"Linker": {"number": 5}}}},
        "children": [{"name": "extra"}]}])");
    makeEngine().loadSceneNow("s");
    auto* root = eng->find("UI Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transform().localPosition(), engine::Vec3(1, 2, 3));
    auto* replay = eng->findPath("UI Root/replayPage");
    ASSERT_NE(replay, nullptr);
    EXPECT_FALSE(replay->activeSelf());
    EXPECT_EQ(replay->get<Linker>()->number, 5);
    EXPECT_NE(eng->findPath("UI Root/extra"), nullptr);

    auto* coin = eng->instantiate("Prefabs/ScoreCoin", {4, 5, 6}, engine::Quat::euler(0, 90, 4));
    EXPECT_EQ(coin->transform().position(), engine::Vec3(4, 5, 6));
    EXPECT_EQ(coin->transform().localScale(), engine::Vec3(2, 2, 2));
}

struct BrokenCase {
    const char* label;
    const char* objects;
    std::vector<std::string> mustMention;
};

class BrokenScene : public EngineTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenScene, GivesOneClearErrorAndLoadsNothing) {
    const auto& c = GetParam();
    data.scene("good", R"([{"name": "survivor"}])");
    data.scene("bad", c.objects);
    makeEngine().loadSceneNow("good");
    std::string message;
    try {
        eng->loadSceneNow("bad");
    } catch (const engine::SceneError& e) {
        message = e.what();
    }
    ASSERT_FALSE(message.empty()) << c.label << ": no error";
    for (auto& m : c.mustMention)
        EXPECT_NE(message.find(m), std::string::npos) << message;
    EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
    EXPECT_NE(eng->find("survivor"), nullptr);  // the game never starts half a scene
    EXPECT_EQ(eng->activeScene(), "good");
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenScene,
    ::testing::Values(
        BrokenCase{
            "unknown component type",
            R"([{"name": "a", "children": [{"name": "b", "components": [{"type": "Nope"}]}]}])",
            {"a/b", "unknown component type 'Nope'"}},
        BrokenCase{"unknown handler",
                   R"([{"name": "t", "components": [{"type": "Probe"}]},
                       {"name": "btn", "components": [{"type": "Linker",
                         "onClick": {"target": "t", "handler": "tapToRn"}}]}])",
                   {"'btn'", "field 'onClick'", "unknown handler 'tapToRn'", "Probe"}},
        BrokenCase{"wrong value type",
                   R"([{"name": "a", "components": [{"type": "Linker", "number": "7"}]}])",
                   {"'a'", "component 'Linker'", "field 'number'", "expected an integer"}},
        BrokenCase{
            "missing required field", R"([{"components": []}])", {"field 'name'", "missing"}},
        BrokenCase{"unknown prefab",
                   R"([{"prefab": "NoSuchPrefab"}])",
                   {"unknown prefab \"NoSuchPrefab\""}},
        BrokenCase{"unknown field",
                   R"([{"name": "a", "components": [{"type": "Linker", "numbr": 1}]}])",
                   {"component 'Linker'", "unknown field 'numbr'"}},
        BrokenCase{"unknown object key",
                   R"([{"name": "a", "postion": [0, 0, 0]}])",
                   {"'a'", "unknown field 'postion'"}},
        BrokenCase{"dangling reference",
                   R"([{"name": "a", "components": [{"type": "Linker", "other": "ghost"}]}])",
                   {"field 'other'", "ghost"}},
        BrokenCase{"unknown layer",
                   R"([{"name": "a", "layer": "Nowhere"}])",
                   {"field 'layer'", "Nowhere"}},
        BrokenCase{"bad vector",
                   R"([{"name": "a", "position": [1, 2]}])",
                   {"field 'position'", "3 numbers"}},
        BrokenCase{"not json", R"([{"name": "a",,}])", {"not valid JSON"}}),
    [](const auto& info) {
        std::string n = info.param.label;
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });
