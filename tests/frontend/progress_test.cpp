// The coin holder and the unlock table: what survives a run and what a fresh install gets.
#include <gtest/gtest.h>

#include <functional>

#include "frontend/Main.h"
#include "frontend/frontend.h"
#include "frontend/store.h"
#include "platform/core/statics.h"
#include "platform/settings/int_array.h"
#include "platform/settings/settings.h"
#include "state/progress.h"
#include "state/state.h"
#include "support/engine_fixture.h"

using namespace coretest;

namespace {
class ProgressTest : public EngineTest {
  protected:
    // The types and statics are registered before the engine is made, and the settings are
    // attached before any test loads a scene, because the holder reads its counts when it starts.
    void SetUp() override {
        EngineTest::SetUp();
        state::registerStatics();
        frontend::registerTypes();
        // Statics live as long as the process, so without this the coins of one test would be the
        // starting coins of the next.
        engine::Statics::instance().resetAll();
        data.scene("s", R"([{"name": "holder", "components": [{"type": "store"}]}])");
        data.scene("t", R"([{"name": "other"}])");
        makeEngine();
        // Kept in memory, so each test begins as a fresh install and leaves nothing on disk.
        prefs = engine::Settings::openInMemory();
        engine::attachSettings(*eng, prefs);
    }
    std::shared_ptr<engine::Settings> prefs;
};
}  // namespace

TEST_F(ProgressTest, AFreshInstallGetsBothCountsAtTheHoldersStart) {
    EXPECT_FALSE(prefs->hasKey("Total_Coins"));
    eng->loadSceneNow("s");
    frames(1);
    // The fallback of -1 tells a key that was written as 0 from one that is still missing.
    EXPECT_EQ(prefs->getInt("Total_Coins", -1), 0);
    EXPECT_EQ(prefs->getInt("Total_Hearts", -1), 0);
}

TEST_F(ProgressTest, StoredCountsLoadAndEveryChangeIsMirroredWithinAFrame) {
    // Stored before the load: the holder takes these values over at its start, and from then on
    // the statics lead and the keys follow.
    prefs->setInt("Total_Coins", 900);
    prefs->setInt("Total_Hearts", 3);
    eng->loadSceneNow("s");
    frames(1);
    EXPECT_EQ(store::coin, 900);
    EXPECT_EQ(store::heart, 3);
    // Only the static changes here, with no call to save it; one frame is enough for the holder to
    // write 900 + 50 = 950.
    store::coin += 50;
    frames(1);
    EXPECT_EQ(prefs->getInt("Total_Coins"), 950);
    // Writing the key without the static is undone by the holder's next write.
    prefs->setInt("Total_Coins", 5);
    frames(1);
    EXPECT_EQ(prefs->getInt("Total_Coins"), 950);
}

TEST_F(ProgressTest, TheHolderOutlivesSceneLoads) {
    eng->loadSceneNow("s");
    frames(1);
    // Scene "t" has no holder of its own, so the one found below can only be the one from "s".
    eng->loadScene("t");
    frames(1);
    ASSERT_NE(eng->find("holder"), nullptr);
    // Being found is not enough: the write shows that the surviving holder is still updated.
    store::heart = 7;
    frames(1);
    EXPECT_EQ(prefs->getInt("Total_Hearts"), 7);
}

TEST_F(ProgressTest, AStoredLevelArrayOf25ReadsBack) {
    EXPECT_FALSE(progress::readLevelArray(*prefs));
    progress::writeLevelArray(*prefs, progress::freshLevelArray());
    auto stored = progress::readLevelArray(*prefs);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, progress::freshLevelArray());
    // A readable table must not leave a copy under the key for unreadable ones.
    EXPECT_FALSE(prefs->hasKey(progress::kUnreadableKey));
}

// One stored value that cannot be used as the level table, with the piece of log text that must
// explain why.
struct UnusableCase {
    const char* name;
    std::function<void(engine::Settings&)> store;  // puts the unusable value in "LevelArray"
    const char* reason;
};

void PrintTo(const UnusableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnusableLevelArray : public ProgressTest,
                           public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableLevelArray, AnUnusableLevelArrayReadsAsMissingAndIsReportedOnce) {
    GetParam().store(*prefs);
    // A copy taken before the first read, so the later comparisons do not depend on what reading
    // does to the settings.
    const engine::SettingValue original = *prefs->find("LevelArray");
    engine::log::Capture cap;
    EXPECT_FALSE(progress::readLevelArray(*prefs));
    // The second read fails in the same way but must add nothing to the log, hence the counts of
    // exactly 1 below.
    EXPECT_FALSE(progress::readLevelArray(*prefs));
    EXPECT_EQ(cap.count(GetParam().reason), 1) << cap.text();
    EXPECT_EQ(cap.count("kept as \"LevelArray.unreadable\""), 1) << cap.text();

    // The menu writes the fresh table in its place; the original is still there to be had.
    progress::writeLevelArray(*prefs, progress::freshLevelArray());
    // An empty optional never equals a table, so this also checks that the read succeeded.
    EXPECT_EQ(progress::readLevelArray(*prefs), progress::freshLevelArray());
    ASSERT_NE(prefs->find(progress::kUnreadableKey), nullptr);
    EXPECT_EQ(*prefs->find(progress::kUnreadableKey), original);

    // Another unusable table later does not push the first one out.
    prefs->setString("LevelArray", "again");
    EXPECT_FALSE(progress::readLevelArray(*prefs));
    EXPECT_EQ(*prefs->find(progress::kUnreadableKey), original);
    EXPECT_EQ(prefs->getString("LevelArray.unreadable.2"), "again");
}

// The first two are well-formed arrays of the wrong length, 3 and 30 where 25 are expected; the
// third is text that does not decode, and the last is a value of another type. The names are
// passed to GoogleTest unchanged, so they may hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Stored, UnusableLevelArray,
    ::testing::Values(
        UnusableCase{"Shorter",
                     [](auto& s) {
                         engine::setIntArray(s, "LevelArray", {1, 1, 1});
                     },
                     "3 elements"},
        UnusableCase{"Longer",
                     [](auto& s) { engine::setIntArray(s, "LevelArray", std::vector<int>(30, 1)); },
                     "30 elements"},
        UnusableCase{"NotBase64", [](auto& s) { s.setString("LevelArray", "not base64 at all!"); },
                     "not valid Base64"},
        UnusableCase{"AnInt", [](auto& s) { s.setInt("LevelArray", 7); }, "holds an int"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTest, OneResetRestoresEveryStaticToItsStartValue) {
    Main::gameLevel = 12;
    // Two elements are enough to show the reset. The start value is an empty array, not the fresh
    // table that writeLevelArray stores.
    Main::LevelArray = {1, 1};
    store::coin = 77;
    engine::Statics::instance().resetAll();
    EXPECT_EQ(Main::gameLevel, 0);
    EXPECT_TRUE(Main::LevelArray.empty());
    EXPECT_EQ(store::coin, 0);
}
