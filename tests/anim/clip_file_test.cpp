// Clip files: what loads, the one clear error for each way a file can be wrong, and the cache.
#include <gtest/gtest.h>

#include "platform/anim/clip_library.h"
#include "support/engine_fixture.h"

namespace {

// Writes clip files into a data directory and loads them through ClipLibrary, checking the parsed
// curves, the cache and the error texts. The fixture pairs the directory with a library that reads
// its "clips" folder, so a test calls write() and then lib.get() with the same bare name. Good
// input is checked through the curves' fields and sampled values. Bad input runs through a table
// in which each case gives a file's text and the words its SceneError must contain.
class ClipFile : public ::testing::Test {
  protected:
    coretest::DataDir data;
    // Declared after data because its initialiser calls data.path(); members are built in the
    // order of declaration.
    engine::ClipLibrary lib{data.path() / "clips"};
    void write(const std::string& name, const std::string& text) {
        data.write("clips/" + name + ".json", text);
    }
};

TEST_F(ClipFile, ReadsEveryPropertyKind) {
    write("Anim_All", R"({"about": "x", "length": 1, "loop": true, "curves": [
        {"property": "position", "keys": [{"time": 0, "value": [1, 2, 3]}]},
        {"path": "visual", "property": "rotation.z", "keys": [{"time": 0, "value": 5}, {"time": 1, "value": 9}]},
        {"property": "textureOffset", "keys": [{"time": 0.5, "value": [0.25, 0.5]}]},
        {"property": "spriteName", "keys": [{"time": 0, "value": "a"}]}]})");
    auto clip = lib.get("Anim_All");
    ASSERT_EQ(clip->curves.size(), 4u);
    EXPECT_EQ(clip->name, "Anim_All");
    EXPECT_TRUE(clip->loop);
    EXPECT_EQ(clip->curves[1].path, "visual");
    EXPECT_EQ(clip->curves[1].channel, engine::Channel::Rotation);
    // Bit 0 stands for x, bit 1 for y and bit 2 for z, so "rotation.z" sets bit 2 alone.
    EXPECT_EQ(clip->curves[1].axes, 0b100);
    // Halfway between the keys 5 and 9: 5 + 4 * 0.5 = 7.
    EXPECT_FLOAT_EQ(clip->curves[1].vectorAt(0.5f).z, 7);
    // The single key lies at 0.5 s; a later time holds its value.
    EXPECT_FLOAT_EQ(clip->curves[2].vectorAt(1).y, 0.5f);
    EXPECT_EQ(clip->curves[3].nameAt(0), "a");
}

TEST_F(ClipFile, IsReadOnceAndKept) {
    write(
        "Anim_A",
        R"({"length": 1, "curves": [{"property": "scale.x", "keys": [{"time": 0, "value": 2}]}]})");
    auto first = lib.get("Anim_A");
    // The file is now invalid, so a second read would throw. Getting a result equal to the first
    // shows that the library kept the clip.
    write("Anim_A", "not json any more");
    EXPECT_EQ(lib.get("Anim_A"), first);
}

// One faulty clip file and the strings its error must contain.
struct Broken {
    const char* label;
    const char* text;  // null: no file at all
    std::vector<std::string> mustMention;
};

// Lets GoogleTest show the label of a failed case rather than the struct's bytes.
void PrintTo(const Broken& c, std::ostream* os) {
    *os << c.label;
}

// A clip nested far deeper than any real one: refused by the reader, not by the stack.
const std::string kDeep =
    "{\"length\": 1, \"curves\": " + std::string(100000, '[') + std::string(100000, ']') + "}";

class BrokenClip : public ClipFile, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenClip, GivesAClearErrorNamingTheFileAndTheField) {
    const Broken& b = GetParam();
    // A null text skips the write, so the library looks for a file that does not exist.
    if (b.text) write("Anim_Bad", b.text);
    // Remains empty if get() throws nothing, and the ASSERT below then stops the test.
    std::string message;
    try {
        lib.get("Anim_Bad");
    } catch (const engine::SceneError& e) {
        message = e.what();
    }
    ASSERT_FALSE(message.empty()) << b.label << ": no error";
    EXPECT_NE(message.find("Anim_Bad"), std::string::npos) << message;
    for (auto& m : b.mustMention)
        EXPECT_NE(message.find(m), std::string::npos) << message;
}

// Field names in messages carry the full place, with indexes from 0. The bad property and bad path
// cases have empty keys too, yet the message must be about the property or path. The out-of-order
// case repeats 0.5, so equal times are refused as well as falling ones. A key at 1.5 s fails
// because the clip is 1 s long. kDeep.c_str() points into a string of static lifetime, so the case
// may keep the bare pointer.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenClip,
    ::testing::Values(
        Broken{"missing file", nullptr, {"unknown animation clip"}},
        Broken{"not json", "{\"length\": ", {"not valid JSON"}},
        Broken{"nested 100,000 deep", kDeep.c_str(), {"not valid JSON", "nested deeper than"}},
        Broken{"a key twice",
               R"({"length": 1, "length": 2, "curves": []})",
               {"duplicate key \"length\""}},
        Broken{"unknown top field",
               R"({"length": 1, "lenght": 2, "curves": []})",
               {"'lenght'", "unknown field"}},
        Broken{"no length", R"({"curves": []})", {"'length'", "missing"}},
        Broken{"zero length", R"({"length": 0, "curves": []})", {"'length'", "above 0"}},
        Broken{"loop not bool", R"({"length": 1, "loop": "yes", "curves": []})", {"'loop'"}},
        Broken{"no curves", R"({"length": 1, "curves": []})", {"'curves'"}},
        Broken{"unknown property",
               R"({"length": 1, "curves": [{"property": "colour", "keys": []}]})",
               {"'curves[0].property'", "\"colour\"", "position.y"}},
        Broken{"bad path",
               R"({"length": 1, "curves": [{"path": "/visual", "property": "scale", "keys": []}]})",
               {"'curves[0].path'"}},
        Broken{"no keys",
               R"({"length": 1, "curves": [{"property": "scale", "keys": []}]})",
               {"'curves[0].keys'"}},
        Broken{
            "vector value of a single axis",
            R"({"length": 1, "curves": [{"property": "position.y", "keys": [{"time": 0, "value": [1, 2, 3]}]}]})",
            {"'curves[0].keys[0].value'", "a number"}},
        Broken{
            "short vector",
            R"({"length": 1, "curves": [{"property": "scale", "keys": [{"time": 0, "value": [1, 2]}]}]})",
            {"'curves[0].keys[0].value'", "3 numbers"}},
        Broken{
            "sprite name not a string",
            R"({"length": 1, "curves": [{"property": "spriteName", "keys": [{"time": 0, "value": 3}]}]})",
            {"'curves[0].keys[0].value'", "a string"}},
        Broken{
            "key past the end",
            R"({"length": 1, "curves": [{"property": "scale", "keys": [{"time": 1.5, "value": [1, 1, 1]}]}]})",
            {"'curves[0].keys[0].time'", "length"}},
        Broken{
            "keys out of order",
            R"({"length": 1, "curves": [{"property": "scale", "keys": [{"time": 0.5, "value": [1, 1, 1]}, {"time": 0.5, "value": [1, 1, 1]}]}]})",
            {"'curves[0].keys[1].time'", "increasing"}},
        Broken{
            "unknown key field",
            R"({"length": 1, "curves": [{"property": "scale", "keys": [{"time": 0, "value": [1, 1, 1], "ease": 1}]}]})",
            {"curves[0].keys[0].ease", "unknown field"}}));

}  // namespace
