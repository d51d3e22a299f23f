// Scene and prefab files: what loads, and the one clear error for each way a file can be wrong.
#include <gtest/gtest.h>

#include "support/engine_fixture.h"

using namespace coretest;

TEST_F(EngineTest, ScenesReferToObjectsAndBindHandlers) {
    // "target": "character" is looked up from the top of the scene, while "./Label" starts at the
    // object holding the component, so it finds the child of "btn". Both kinds of reference point
    // at objects that must exist before they can be bound, and "Label" comes later in the text
    // than the field that names it.
    data.scene("s", R"([
      {"name": "character", "components": [{"type": "Probe", "label": "ch"}]},
      {"name": "UI Root", "children": [
        {"name": "btn", "components": [{"type": "Linker", "number": 7, "other": "./Label",
                                        "onClick": {"target": "character", "handler": "ping"}}],
         "children": [{"name": "Label"}]}]}])");
    makeEngine().loadSceneNow("s");
    auto* link = eng->findPath("UI Root/btn")->get<Linker>();
    // Asserted and not just expected, since the lines below dereference link.
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->number, 7);
    EXPECT_EQ(link->other, eng->findPath("UI Root/btn/Label"));
    ASSERT_TRUE(link->onClick.bound());
    // Drops whatever the load itself wrote, so the exact comparison below sees the entry from the
    // invoked handler alone. The label "ch" in that entry shows that the handler ran on the Probe
    // of "character".
    journal().clear();
    link->onClick.invoke(nullptr);
    EXPECT_EQ(journal(), (std::vector<std::string>{"ch.ping"}));
}

TEST_F(EngineTest, PrefabInstancesTakeTheirSettingsAndOverrides) {
    // The page starts active with number 1 and the instance asks for false and 5. Both values
    // differ from the prefab's, so the checks below cannot pass on the prefab's own settings.
    data.write("prefabs/Pages.json", R"({"name": "Pages", "children": [
        {"name": "replayPage", "active": true, "components": [{"type": "Linker", "number": 1}]},
        {"name": "tapToRunPage"}]})");
    data.write("prefabs/Prefabs/ScoreCoin.json", R"({"name": "ScoreCoin", "scale": [2, 2, 2]})");
    // The instance's name replaces "Pages", overrides are keyed by the child's path and then by
    // component type, and "children" here are added to the ones the prefab brings.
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

    // The prefab is named by its path below prefabs/ without the extension. The call gives
    // position and rotation but no scale, so the file's scale of 2 has to survive.
    auto* coin = eng->instantiate("Prefabs/ScoreCoin", {4, 5, 6}, engine::Quat::euler(0, 90, 4));
    EXPECT_EQ(coin->transform().position(), engine::Vec3(4, 5, 6));
    EXPECT_EQ(coin->transform().localScale(), engine::Vec3(2, 2, 2));
}

// One wrong file and what its error must say. The label becomes the test's name, and objects is
// raw text, so it may be broken JSON.
struct BrokenCase {
    const char* label;
    std::string objects;
    // Pieces of the message, each searched for on its own, so the wording between them can change
    // without touching the table.
    std::vector<std::string> mustMention;
};

// JSON nested n levels: open, then close, each n times.
std::string nested(int n, const std::string& open, const std::string& inner,
                   const std::string& close) {
    // For example, nested(2, "[", "1", "]") gives "[[1]]", and n = 0 gives inner alone. A loop
    // builds the text, so 100000 levels cost no stack here and any overflow would come from the
    // loader.
    std::string s;
    for (int i = 0; i < n; ++i)
        s += open;
    s += inner;
    for (int i = 0; i < n; ++i)
        s += close;
    return s;
}

// levels counts objects, not brackets: deepChildren(2) is two objects, one inside the other, in
// the outer array. So 65 is one past the limit of 64 objects. Each level adds an object and an
// array, which makes the JSON itself about twice as deep.
std::string deepChildren(int levels) {
    return "[" + nested(levels, R"({"name": "n", "children": [)", "", "]}") + "]";
}

// A message is read by a person: a hostile file must not fill it.
constexpr size_t kLongestMessage = 1000;

class BrokenScene : public EngineTest, public ::testing::WithParamInterface<BrokenCase> {};

// Every case goes through both ways of loading: loadSceneNow, which throws to its caller, and
// loadScene, which does its work in a later frame and has to log the error instead. Both start
// from a good scene, so that "loads nothing" can be checked as "the old scene is still there".
TEST_P(BrokenScene, GivesOneClearErrorAndLoadsNothing) {
    const auto& c = GetParam();
    data.scene("good", R"([{"name": "survivor"}])");
    data.scene("bad", c.objects);
    // Used by the case with a bad child under a valid prefab: the prefab has to be found for the
    // child to be the fault.
    data.write("prefabs/Box.json", R"({"name": "Box"})");
    // Fan6 would make a million objects: each FanK holds ten instances of the one below.
    data.write("prefabs/Fan0.json", R"({"name": "f"})");
    // FanK holds itself and ten Fan(K-1), so the sizes run 1, 11, 111 and so on up to 1,111,111
    // objects for Fan6. The tree is just seven objects deep, so the depth limit cannot be what
    // stops it.
    for (int k = 1; k <= 6; ++k) {
        std::string kids;
        // The comma goes before each child but the first, and the names f0 to f9 keep the siblings
        // apart.
        for (int i = 0; i < 10; ++i)
            kids += std::string(i ? ", " : "") + R"({"prefab": "Fan)" + std::to_string(k - 1) +
                    R"(", "name": "f)" + std::to_string(i) + "\"}";
        data.write("prefabs/Fan" + std::to_string(k) + ".json",
                   R"({"name": "f", "children": [)" + kids + "]}");
    }
    makeEngine().loadSceneNow("good");
    // Stays empty if nothing is thrown, which the assertion after the try block reports as "no
    // error". An exception of another type is not caught here and fails the test.
    std::string message;
    try {
        eng->loadSceneNow("bad");
    } catch (const engine::SceneError& e) {
        // Copied, because the exception is gone after the handler and the text is needed again for
        // the log check.
        message = e.what();
    }
    ASSERT_FALSE(message.empty()) << c.label << ": no error";
    for (auto& m : c.mustMention)
        EXPECT_NE(message.find(m), std::string::npos) << message;
    EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
    // The failure output is cut to the same length, so an overlong message does not flood the test
    // log.
    EXPECT_LT(message.size(), kLongestMessage) << message.substr(0, kLongestMessage);
    EXPECT_NE(eng->find("survivor"), nullptr);  // the game never starts half a scene
    EXPECT_EQ(eng->activeScene(), "good");

    // A load from the game says the same and stays where it is.
    engine::log::Capture log;
    // Nothing is thrown here: the load is carried out in the next frame, which is why one frame is
    // run before looking at the log. The capture began after the first attempt, so a count of 1
    // belongs to this load alone.
    eng->loadScene("bad");
    frames(1);
    EXPECT_EQ(log.count(message), 1) << log.text().substr(0, kLongestMessage);
    EXPECT_EQ(eng->activeScene(), "good");
}

// The numbers sit just past a type's range. 4294967297 is 2^32 + 1, which would wrap to 1 in a
// 32-bit int; 1e300 fits a double but not a float; 1e400 fits neither, so it already fails while
// the text is parsed and is reported by line and column. Paths such as /objects/0/children/0/tag
// count array elements from 0. A new case needs a label that stays unique once its punctuation is
// replaced below.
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
        BrokenCase{"not json", R"([{"name": "a",,}])", {"not valid JSON"}},
        // Hostile files: each of these once crashed the game or ended it with terminate.
        BrokenCase{"children 100000 deep", deepChildren(100000), {"nested deeper than"}},
        BrokenCase{"objects 65 deep", deepChildren(65), {"objects nested deeper than 64"}},
        BrokenCase{"objects array 100000 deep", nested(100000, "[", "", "]"), {"nested deeper"}},
        BrokenCase{"a field 100000 deep",
                   R"([{"name": "a", "components": [{"type": "Linker", "number": )" +
                       nested(100000, "[", "1", "]") + "}]}]",
                   {"/objects/0/components/0/number/0/0", "nested deeper"}},
        BrokenCase{"a number beyond a double",
                   R"([{"name": "a", "components": [{"type": "Linker", "number": 1e400}]}])",
                   {"line 1, column", "1e400", "out of range"}},
        BrokenCase{"a number of 100000 digits",
                   R"([{"name": "a", "position": [)" + std::string(100000, '7') + ", 0, 0]}]",
                   {"out of range"}},
        BrokenCase{"a name that is a number", R"([{"name": 5}])", {"field 'name'", "a string"}},
        BrokenCase{"a prefab that is a number",
                   R"([{"prefab": 5}])",
                   {"field 'prefab'", "expected a string"}},
        BrokenCase{"a prefab child that is a number",
                   R"([{"prefab": "Box", "children": [5]}])",
                   {"must be a JSON object, got 5"}},
        BrokenCase{"an int that does not fit",
                   R"([{"name": "a", "components": [{"type": "Linker", "number": 4294967297}]}])",
                   {"field 'number'", "4294967297"}},
        BrokenCase{"a float that does not fit",
                   R"([{"name": "a", "position": [1e300, 0, 0]}])",
                   {"field 'position'", "1e+300"}},
        BrokenCase{"an empty name", R"([{"name": ""}])", {"field 'name'", "empty"}},
        BrokenCase{"a name with a slash",
                   R"([{"name": "a", "children": [{"name": "b/c"}]}])",
                   {"'a/b/c'", "field 'name'", "'/'"}},
        BrokenCase{"a name with a NUL", R"([{"name": "a\u0000b"}])", {"a\\x00b", "NUL"}},
        BrokenCase{"a duplicate key",
                   R"([{"name": "a", "children": [{"name": "b", "tag": "x", "tag": "y"}]}])",
                   {"/objects/0/children/0/tag", "duplicate key"}},
        BrokenCase{
            "a huge unknown type",
            R"([{"name": "a", "components": [{"type": ")" + std::string(1 << 20, 'T') + R"("}]}])",
            {"unknown component type 'TTTT"}},
        BrokenCase{"the loader's own key", R"([{"name": "a", "__file": 5}])", {"reserved"}},
        BrokenCase{"prefabs that multiply", R"([{"prefab": "Fan6"}])", {"multiply"}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter's name, so "the
        // loader's own key" becomes "the_loader_s_own_key". The cast matters because isalnum is
        // undefined for a negative char.
        std::string n = info.param.label;
        for (auto& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(EngineTest, AnEmptySceneFileOrAHugeOneIsAClearError) {
    data.write("scenes/empty.json", "");
    data.write("scenes/huge.json", "{}");
    // Grows the two-byte file to 65 MiB of trailing zero bytes without writing them from memory.
    // Those zeros are not valid JSON either, so expecting "at most" shows that the size is refused
    // before the content is judged.
    std::filesystem::resize_file(data.path() / "scenes" / "huge.json", 65 << 20);
    makeEngine();
    // Naming std::pair in the first element gives the list its type; the second is converted to
    // it.
    for (auto [scene, reason] : {std::pair{"empty", "not valid JSON"}, {"huge", "at most"}}) {
        try {
            eng->loadSceneNow(scene);
            // ADD_FAILURE does not return as FAIL would, so the huge file is still tried when the
            // empty one loads.
            ADD_FAILURE() << scene << " loaded";
        } catch (const engine::SceneError& e) {
            EXPECT_NE(std::string(e.what()).find(reason), std::string::npos) << e.what();
        }
    }
}
