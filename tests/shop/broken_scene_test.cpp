// Scene data that lacks what the store and the submission panel need: each says what is missing
// and where, and their controls then do nothing instead of failing later.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "app/game.h"
#include "frontend/StoreScript.h"
#include "leaderboard/SubmitScoreUI.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/statics.h"
#include "platform/settings/settings.h"

namespace {
namespace fs = std::filesystem;

// Each test writes its own scene, so an object is missing by the test's choice. The log capture is
// made before load(), because the messages under test come out during that call.
class BrokenSceneTest : public ::testing::Test {
  protected:
    BrokenSceneTest() {
        app::registerEverything();
        // Statics belong to the process, not to an engine, so values left by an earlier test are
        // cleared here.
        engine::Statics::instance().resetAll();
        dir_ = fs::temp_directory_path() /
               ("plimbo-shop-broken-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_ / "scenes");
    }
    ~BrokenSceneTest() override {
        // The engine was built on dir_, so it goes before the folder does.
        eng_.reset();
        fs::remove_all(dir_);
    }
    // Loads a scene of these objects and runs its first frame.
    engine::Engine& load(const std::string& objects) {
        // The temporary stream is closed at the end of this statement, so the whole file is
        // written before the engine loads it.
        std::ofstream(dir_ / "scenes" / "s.json") << "{\"objects\": " << objects << "}";
        eng_ = std::make_unique<engine::Engine>(dir_);
        // Settings are attached before the scene loads, so they are there when the components
        // start.
        engine::attachSettings(*eng_, engine::Settings::openInMemory());
        eng_->loadSceneNow("s");
        eng_->step();
        return *eng_;
    }
    fs::path dir_;
    std::unique_ptr<engine::Engine> eng_;
};

TEST_F(BrokenSceneTest, AStoreWithoutItsPanelsNamesTheFirstMissingOne) {
    engine::log::Capture log;
    auto& e = load(R"([{"name": "UI Root", "components": [{"type": "StoreScript"}]}])");
    EXPECT_EQ(log.count("StoreScript.start on 'UI Root': StoreScript on 'UI Root': scene object "
                        "'Panel_StoreScreen' not found"),
              1)
        << log.text();
    auto* shop = e.find("UI Root")->get<StoreScript>();
    shop->moreCoinsClick();
    shop->PlusButtonClick(e.find("UI Root"));
    shop->OnBackbuttonClick();
    // Each of the three calls reports once, where a started store would have acted on its panels.
    EXPECT_EQ(log.count("the store did not start"), 3) << log.text();
}

TEST_F(BrokenSceneTest, AStoreWhoseRowTemplateIsMissingSaysSo) {
    engine::log::Capture log;
    // All the panels and the Transactiontext label are present here, so start gets past those
    // lookups and stops at the row template.
    load(R"([{"name": "UI Root", "components": [{"type": "StoreScript"}], "children": [
        {"name": "Panel_StoreScreen", "children": [{"name": "Window", "children": [
            {"name": "StoreBg", "children": [{"name": "Scroll View", "children": [
                {"name": "StoreSetParent"}]}]}]}]},
        {"name": "Panel_StorePromptScreen"}, {"name": "Panel_CoinsPackageScreen"},
        {"name": "Panel_TransactionPromptScreen"}, {"name": "Panel_TransactionFailedScreen"},
        {"name": "Transactiontext", "components": [{"type": "Label"}]}]}])");
    EXPECT_EQ(log.count("unknown prefab \"StorePrefab/SetOfStore\""), 1) << log.text();
}

TEST_F(BrokenSceneTest, APanelWithoutItsObjectsNamesTheMissingOneAndSetStartDoesNothing) {
    engine::log::Capture log;
    // Character is present and ScoreText is not, so the report has to name ScoreText.
    auto& e = load(R"([{"name": "UI Root", "components": [{"type": "SubmitScoreUI"}]},
                       {"name": "Character", "components": [{"type": "UISprite"}]}])");
    EXPECT_EQ(log.count("scene object 'ScoreText' not found"), 1) << log.text();
    auto* panel = e.find("UI Root")->get<SubmitScoreUI>();
    panel->SetStart();
    panel->submitButtonClick();
    // One report comes from SetStart and one from submitButtonClick.
    EXPECT_EQ(log.count("the panel did not start"), 2) << log.text();
}

}  // namespace
