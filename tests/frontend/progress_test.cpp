// The coin holder and the unlock table: what survives a run and what a fresh install gets.
#include <gtest/gtest.h>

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
    void SetUp() override {
        EngineTest::SetUp();
        state::registerStatics();
        frontend::registerTypes();
        engine::Statics::instance().resetAll();
        data.scene("s", R"([{"name": "holder", "components": [{"type": "store"}]}])");
        data.scene("t", R"([{"name": "other"}])");
        makeEngine();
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
    EXPECT_EQ(prefs->getInt("Total_Coins", -1), 0);
    EXPECT_EQ(prefs->getInt("Total_Hearts", -1), 0);
}

TEST_F(ProgressTest, StoredCountsLoadAndEveryChangeIsMirroredWithinAFrame) {
    prefs->setInt("Total_Coins", 900);
    prefs->setInt("Total_Hearts", 3);
    eng->loadSceneNow("s");
    frames(1);
    EXPECT_EQ(store::coin, 900);
    EXPECT_EQ(store::heart, 3);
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
    eng->loadScene("t");
    frames(1);
    ASSERT_NE(eng->find("holder"), nullptr);
    store::heart = 7;
    frames(1);
    EXPECT_EQ(prefs->getInt("Total_Hearts"), 7);
}

TEST_F(ProgressTest, AnUnusableLevelArrayReadsAsMissingAndIsReportedOnce) {
    EXPECT_FALSE(progress::readLevelArray(*prefs));
    progress::writeLevelArray(*prefs, progress::freshLevelArray());
    auto stored = progress::readLevelArray(*prefs);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, progress::freshLevelArray());

    engine::setIntArray(*prefs, "LevelArray", {1, 1, 1});  // another length, from outside
    engine::log::Capture cap;
    EXPECT_FALSE(progress::readLevelArray(*prefs));
    EXPECT_FALSE(progress::readLevelArray(*prefs));
    EXPECT_EQ(cap.count("3 elements"), 1) << cap.text();

    prefs->setString("LevelArray", "not base64 at all!");
    EXPECT_FALSE(progress::readLevelArray(*prefs));
}

TEST_F(ProgressTest, OneResetRestoresEveryStaticToItsStartValue) {
    Main::gameLevel = 12;
    Main::LevelArray = {1, 1};
    store::coin = 77;
    engine::Statics::instance().resetAll();
    EXPECT_EQ(Main::gameLevel, 0);
    EXPECT_TRUE(Main::LevelArray.empty());
    EXPECT_EQ(store::coin, 0);
}
