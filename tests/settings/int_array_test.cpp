/*
 * Pins down how int arrays are stored: a type byte of 1, then four bytes for each element, the
 * whole as a Base64 string setting. Tests write through setIntArray or put raw values straight
 * into an in-memory store, then check what getIntArray returns and what reaches the log.
 */
#include "platform/settings/int_array.h"

#include <gtest/gtest.h>

#include <climits>

#include "platform/core/log.h"
#include "platform/settings/base64.h"
#include "platform/settings/settings.h"

namespace engine {
namespace {

struct IntArrayTest : ::testing::Test {
    std::shared_ptr<Settings> s = Settings::openInMemory();
};

// A fresh install's level table: only level 1 open.
TEST_F(IntArrayTest, StoredFormOfTheFreshLevelTable) {
    std::vector<int> levels(25, 0);
    levels[0] = 1;
    setIntArray(*s, "LevelArray", levels);
    const std::string expected =
        "AQEAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
        "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    // One type byte and 25 elements of 4 bytes make 101 bytes. Base64 turns each started group of
    // 3 into 4 characters: 34 groups, 136 characters, with one '=' because the last group has 2
    // bytes.
    ASSERT_EQ(expected.size(), 136u);
    EXPECT_EQ(s->getString("LevelArray"), expected);
    auto bytes = base64::decode(s->getString("LevelArray"));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 101u);
    EXPECT_EQ(getIntArray(*s, "LevelArray"), levels);
}

TEST_F(IntArrayTest, ElementsAreLittleEndianTwosComplement) {
    setIntArray(*s, "a", {-2, 0x01020304});
    // -2 is 0xFFFFFFFE, so its low byte 0xFE comes right after the type byte.
    const std::vector<uint8_t> expected = {1, 0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01};
    EXPECT_EQ(base64::decode(s->getString("a")), expected);
}

TEST_F(IntArrayTest, RoundTrips) {
    // The empty array has to come back as an empty array, which is not the same as the nullopt of
    // a missing key.
    const std::vector<int> arrays[] = {
        {}, {0}, {INT_MIN, -1, 0, 1, INT_MAX}, std::vector<int>(25, 1)};
    for (const auto& a : arrays) {
        setIntArray(*s, "a", a);
        EXPECT_EQ(getIntArray(*s, "a"), a) << s->getString("a");
    }
}

TEST_F(IntArrayTest, MissingKeyIsQuietlyMissing) {
    log::Capture log;
    EXPECT_EQ(getIntArray(*s, "LevelArray"), std::nullopt);
    EXPECT_EQ(log.text(), "");
}

// Data from elsewhere that is not an int array reads as missing, and says so once per key.
TEST_F(IntArrayTest, MalformedValuesReadAsMissingAndAreReportedOnce) {
    struct Case {
        const char* key;
        std::function<void(Settings&, const char*)> store;
        const char* complaint;
    };
    // Each value fails at a different step. "AgAAAAA=" decodes to 2, 0, 0, 0, 0, a good length
    // with a wrong type byte; "AQAA" decodes to 1, 0, 0, a good type byte with half an element
    // behind it.
    const Case cases[] = {
        {"asInt", [](Settings& t, const char* k) { t.setInt(k, 1); }, "holds an int"},
        {"notBase64", [](Settings& t, const char* k) { t.setString(k, "AQ*A"); },
         "not valid Base64: '*' at offset 2"},
        {"badLength", [](Settings& t, const char* k) { t.setString(k, "AQA"); }, "length 3"},
        {"typeByte", [](Settings& t, const char* k) { t.setString(k, "AgAAAAA="); }, "type byte 2"},
        {"shortElement", [](Settings& t, const char* k) { t.setString(k, "AQAA"); },
         "3 bytes is not 1 + 4"},
        {"empty", [](Settings& t, const char* k) { t.setString(k, ""); }, "empty"},
    };
    log::Capture log;
    for (const auto& c : cases)
        c.store(*s, c.key);
    // Three rounds over all keys show that the report is remembered for each key, not just for the
    // last one read.
    for (int read = 0; read < 3; ++read)
        for (const auto& c : cases)
            EXPECT_EQ(getIntArray(*s, c.key), std::nullopt) << c.key;
    for (const auto& c : cases) {
        // The quotes make this match the key and not the same word in a complaint, as with
        // "empty".
        EXPECT_EQ(log.count(std::string("\"") + c.key + "\""), 1) << log.text();
        std::string line = log.text().substr(log.text().find(std::string("\"") + c.key + "\""));
        line = line.substr(0, line.find('\n'));
        EXPECT_NE(line.find(c.complaint), std::string::npos) << line;
    }
    // A new bad value under a key is a new problem.
    s->setString("typeByte", "AwAAAAA=");
    EXPECT_EQ(getIntArray(*s, "typeByte"), std::nullopt);
    // The log still holds the first complaint about this key, so the count looks for the new type
    // byte.
    EXPECT_EQ(log.count("type byte 3"), 1);
}

}  // namespace
}  // namespace engine
