// The store's own rules, on the in-memory store (the file-backed one shares this code).
#include <gtest/gtest.h>

#include <climits>
#include <nlohmann/json.hpp>

#include "platform/settings/settings.h"

namespace engine {
namespace {

// GoogleTest builds the fixture anew for each test, so every test starts with an empty store of
// its own.
struct SettingsTest : ::testing::Test {
    std::shared_ptr<Settings> s = Settings::openInMemory();
};

TEST_F(SettingsTest, IntsAndStringsReadBackAsWritten) {
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
    for (int v : ints) {
        s->setInt("i", v);
        EXPECT_EQ(s->getInt("i"), v);
    }
    // The texts include an empty one, UTF-8 bytes outside ASCII, and one with a NUL inside, whose
    // length is given because a plain literal would end at the NUL.
    const std::string texts[] = {"", "Enter Name", "1000", "\xc3\xa9t\xc3\xa9",
                                 std::string("a\0b", 3)};
    for (const auto& t : texts) {
        s->setString("s", t);
        EXPECT_EQ(s->getString("s"), t);
    }
}

TEST_F(SettingsTest, MissingKeysAndTypeMismatchesGiveTheDefault) {
    s->setString("name", "5");
    s->setInt("coins", 5);
    EXPECT_FALSE(s->hasKey("nothing"));
    EXPECT_EQ(s->getInt("nothing"), 0);
    EXPECT_EQ(s->getString("nothing"), "");
    EXPECT_EQ(s->getInt("nothing", 7), 7);
    EXPECT_EQ(s->getInt("name"), 0) << "a string never reads as an int";
    EXPECT_EQ(s->getInt("name", -3), -3);
    EXPECT_EQ(s->getString("coins"), "") << "an int never reads as a string";
    EXPECT_EQ(s->getString("coins", "x"), "x");
    // The getters give the default both for an absent key and for one of the other type; hasKey is
    // what tells the two apart.
    EXPECT_TRUE(s->hasKey("name"));
    EXPECT_TRUE(s->hasKey("coins"));
}

TEST_F(SettingsTest, AWriteOfTheOtherTypeReplacesTheValue) {
    s->setInt("k", 3);
    s->setString("k", "3");
    // A key holds one value, so the old int is gone and not kept beside the new string.
    EXPECT_EQ(s->getInt("k"), 0);
    EXPECT_EQ(s->getString("k"), "3");
    s->setInt("k", 4);
    EXPECT_EQ(s->getInt("k"), 4);
    EXPECT_EQ(s->getString("k"), "");
}

TEST_F(SettingsTest, DeleteKeyAndDeleteAll) {
    s->setInt("a", 1);
    s->setString("b", "x");
    s->deleteKey("a");
    // Deleting a key that does not exist is allowed and changes nothing.
    s->deleteKey("never there");
    EXPECT_FALSE(s->hasKey("a"));
    EXPECT_EQ(s->getInt("a", 9), 9);
    EXPECT_TRUE(s->hasKey("b"));
    s->deleteAll();
    EXPECT_FALSE(s->hasKey("b"));
    // A write after deleteAll in the same frame has to survive the clearing.
    s->setInt("a", 2);
    EXPECT_EQ(s->getInt("a"), 2);
}

// What a frame hands to the writer: only real changes.
TEST(SettingsFrame, OnlyRealChangesArePending) {
    struct Case {
        const char* what;
        std::function<void(Settings&)> write;
        // What pendingChanges() gives after the write and before the commit.
        size_t pending;
    };
    // Every case starts from a committed coins = 5 and name = "Enter Name". Changes count by key,
    // so 5 to 7 to 8 is one, and deleteAll counts as one although it removes two keys. The type
    // matters, so "5" over 5 is a change, and a new key counts even when its value is the 0 that
    // getInt would have given anyway.
    const Case cases[] = {
        {"same int", [](Settings& t) { t.setInt("coins", 5); }, 0},
        {"same string", [](Settings& t) { t.setString("name", "Enter Name"); }, 0},
        {"delete of a missing key", [](Settings& t) { t.deleteKey("nope"); }, 0},
        {"other int", [](Settings& t) { t.setInt("coins", 6); }, 1},
        {"same digits as a string", [](Settings& t) { t.setString("coins", "5"); }, 1},
        {"one key changed twice",
         [](Settings& t) {
             t.setInt("coins", 7);
             t.setInt("coins", 8);
         },
         1},
        {"new key", [](Settings& t) { t.setInt("hearts", 0); }, 1},
        {"delete", [](Settings& t) { t.deleteKey("name"); }, 1},
        {"delete all", [](Settings& t) { t.deleteAll(); }, 1},
    };
    for (const auto& c : cases) {
        auto t = Settings::openInMemory();
        t->setInt("coins", 5);
        t->setString("name", "Enter Name");
        // Commits the starting values, so that only the case's own write is pending afterwards.
        t->commitFrame();
        // The counter runs on over the store's life and already includes the commit above, so the
        // check uses the difference.
        uint64_t before = t->stats().handOvers;
        c.write(*t);
        EXPECT_EQ(t->pendingChanges(), c.pending) << c.what;
        t->commitFrame();
        EXPECT_EQ(t->pendingChanges(), 0u) << c.what;
        // A commit with nothing pending must not hand anything to the writer.
        EXPECT_EQ(t->stats().handOvers - before, c.pending ? 1u : 0u) << c.what;
    }
}

TEST_F(SettingsTest, DumpHasEveryKeyWithItsType) {
    s->setInt("Total_Coins", 12);
    s->setString("NameId", "Enter Name");
    s->setString("ScoreId", "1000");
    // JSON objects compare by key and value, so order does not matter, but the string "1000" would
    // differ from the number 1000.
    EXPECT_EQ(s->dump(), nlohmann::json::parse(
                             R"({"Total_Coins": 12, "NameId": "Enter Name", "ScoreId": "1000"})"));
    // An empty store dumps as an empty object, not as null.
    EXPECT_EQ(Settings::openInMemory()->dump(), nlohmann::json::object());
}

TEST_F(SettingsTest, AProblemIsReportedOnceUntilTheKeyIsWritten) {
    s->setString("LevelArray", "bad");
    // Asking also marks the key as reported, which is why the same call gives false next time.
    // Marks are kept for each key.
    EXPECT_TRUE(s->firstReport("LevelArray"));
    EXPECT_FALSE(s->firstReport("LevelArray"));
    EXPECT_TRUE(s->firstReport("other"));
    s->setString("LevelArray", "bad");  // unchanged: still reported
    EXPECT_FALSE(s->firstReport("LevelArray"));
    s->setString("LevelArray", "worse");
    EXPECT_TRUE(s->firstReport("LevelArray"));
}

}  // namespace
}  // namespace engine
