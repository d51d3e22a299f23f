// The score submission panel's states: first start, a known name, SetStart, the icons, the name
// box's checks, and its close and OK buttons. Nothing here reaches a server.
#include <gtest/gtest.h>

#include <set>

#include "frontend/store.h"
#include "platform/core/log.h"
#include "platform/ui/text_field.h"
#include "shop_fixture.h"

using namespace shoptest;

namespace {

class SubmitPanelTest : public ShopTest {
  protected:
    // The name has to be in the preferences before launch(), since the panel reads it while
    // starting.
    void launchWithName(const std::string& stored) {
        game();
        prefs().setString("NameId", stored);
        launch();
    }
    // As the rain, night and beach worlds open it after a new best score.
    void openPanel() {
        obj("Panel - SubmitBoard").setActive(true);
        drive("call \"UI Root\" SetStart");
    }
    // "Enter Name" is both the text shown in the box and the value that stands for having no name,
    // so the label and NameId are checked together.
    void expectNameNeeded() {
        EXPECT_TRUE(showing("NameSprite"));
        EXPECT_EQ(text("NameText"), "Enter Name");
        EXPECT_FALSE(showing("DefaultNameText"));
        EXPECT_FALSE(showing("EditName"));
        EXPECT_EQ(panel().NameId, "Enter Name");
    }
};

TEST_F(SubmitPanelTest, AFreshInstallStartsWithTheNameBoxAndStoresTheDefaults) {
    launch();
    EXPECT_EQ(storedText("NameId"), "Enter Name");
    EXPECT_EQ(storedText("ScoreId"), "1000");
    EXPECT_EQ(text("ScoreText"), "1000");
    EXPECT_FALSE(showing("NoticeBoardText"));
    EXPECT_FALSE(showing("OkName"));
    EXPECT_FALSE(showing("NameHint"));
    expectNameNeeded();
    // The start icon is random, so the sprite is compared with the panel's own IconId and not with
    // a fixed name.
    EXPECT_EQ(sprite("Character"), "character_" + panel().IconId);
    EXPECT_EQ(panel().ApplicationID, "1048");
    EXPECT_EQ(panel().DeviceUniqueID, e().device().uniqueIdentifier);
    EXPECT_FALSE(panel().DeviceUniqueID.empty());
}

TEST_F(SubmitPanelTest, TheStartIconIsRandomFromOneToTen) {
    std::set<std::string> seen;
    // The seeds are fixed, so the thirty starts give the same icons on every run of the test.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        restart();
        game();
        // The seed goes in before launch() because the icon is drawn during the start.
        e().random().seed(seed);
        launch();
        const std::string& icon = panel().IconId;
        EXPECT_GE(std::stoi(icon), 1);
        EXPECT_LE(std::stoi(icon), 10);
        EXPECT_EQ(sprite("Character"), "character_" + icon);
        seen.insert(icon);
    }
    // Thirty even draws from ten icons give about 9.6 different ones on average, so six leaves
    // wide room and still catches a draw stuck on a few values.
    EXPECT_GE(seen.size(), 6u) << "thirty starts gave too few different icons";
}

TEST_F(SubmitPanelTest, ASavedNameIsShownWithTheEditControl) {
    launchWithName("Zoë");
    openPanel();
    EXPECT_TRUE(showing("DefaultNameText"));
    EXPECT_EQ(text("DefaultNameText"), "Zoë");
    EXPECT_FALSE(showing("NameSprite"));
    EXPECT_TRUE(showing("EditName"));

    press("EditName");
    EXPECT_TRUE(showing("NameSprite"));
    EXPECT_FALSE(showing("DefaultNameText"));
    EXPECT_FALSE(showing("EditName"));
    EXPECT_EQ(text("NameText"), "Zoë");
}

TEST_F(SubmitPanelTest, AStoredNameThatWouldBreakTheBoardCountsAsNoName) {
    // One row for each reason to refuse: the two separators, 25 characters where 24 is the limit,
    // bytes that are not valid UTF-8, and an empty name.
    const std::string stored[] = {"Ann#1", "Bo,b", std::string(25, 'x'), "\xff\xfe", ""};
    for (const std::string& name : stored) {
        SCOPED_TRACE(name);
        restart();
        // The capture starts before launch() because the refusal is logged during the start.
        engine::log::Capture log;
        launchWithName(name);
        expectNameNeeded();
        EXPECT_EQ(log.count("is not used"), 1) << log.text();
    }
}

TEST_F(SubmitPanelTest, AStoredScoreThatIsNoNumberIsNotKept) {
    game();
    prefs().setString("ScoreId", "12#3");
    engine::log::Capture log;
    launch();
    // The text is refused as a whole: the leading 12 is not salvaged, and the score falls back to
    // 0.
    EXPECT_EQ(panel().ScoreId, "0");
    EXPECT_EQ(log.count("\"12#3\" is not a whole number"), 1) << log.text();
}

TEST_F(SubmitPanelTest, SetStartShowsTheRunsCoinsAsTheScore) {
    game();
    // A fresh start would show 1000, so seeing 1730 in the field, the preferences and the label
    // proves that SetStart took the coins.
    store::coin = 1730;
    launch();
    drive("call \"UI Root\" SetStart");
    EXPECT_EQ(panel().ScoreId, "1730");
    EXPECT_EQ(storedText("ScoreId"), "1730");
    EXPECT_EQ(text("ScoreText"), "1730");
    EXPECT_FALSE(showing("NoticeBoardText"));
    EXPECT_FALSE(showing("OkName"));
    expectNameNeeded();
    // The stars preview the rating the submission will carry: 1730 coins give 3.
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(sprite("RatingStar" + std::to_string(i)), i <= 3 ? "star_full" : "star_empty");
}

TEST_F(SubmitPanelTest, EachIconButtonPicksItsIcon) {
    launch();
    openPanel();
    for (int n = 1; n <= 10; ++n) {
        std::string icon = "Icon_" + std::to_string(n);
        EXPECT_EQ(sprite(icon), "character_" + std::to_string(n));
        press(icon);
        EXPECT_EQ(panel().IconId, std::to_string(n));
        EXPECT_EQ(sprite("Character"), "character_" + std::to_string(n));
    }
    // An object not named like an icon button leaves the choice alone: IconId keeps the 10 from
    // the last pass of the loop, and the log says why.
    engine::log::Capture log;
    drive("call \"UI Root\" character_id ScoreText");
    EXPECT_EQ(panel().IconId, "10");
    EXPECT_EQ(log.count("the icon button \"ScoreText\" is not named"), 1) << log.text();
}

TEST_F(SubmitPanelTest, TheNameBoxRefusesSeparatorsAndLongNamesWithItsHint) {
    struct Case {
        const char* typed;
        std::string kept;
        bool hint;
    };
    // Separators are dropped one by one and the rest is kept, so Zo#e,y becomes Zoey. The limit
    // counts characters and not bytes: each é takes two bytes in UTF-8, so the 24 that are kept
    // fill 48 bytes. A space and accented letters are allowed and bring no hint.
    const Case cases[] = {
        {"Zoë Q", "Zoë Q", false},
        {"Zo#e,y", "Zoey", true},
        {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrstuvwx", true},
        {"ééééééééééééééééééééééééé", "éééééééééééééééééééééééé", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Without a new start, the text and hint of one row would carry over into the next.
        restart();
        launch();
        openPanel();
        typeName(c.typed);
        EXPECT_EQ(text("NameText"), c.kept);
        EXPECT_EQ(showing("NameHint"), c.hint);
    }
}

TEST_F(SubmitPanelTest, TheStandInTextGivesWayToTheFirstKeys) {
    launch();
    openPanel();
    // A tap clears it.
    typeName("Bo");
    EXPECT_EQ(text("NameText"), "Bo");

    // Keys typed with the focus, before any frame, replace it too.
    restart();
    launch();
    openPanel();
    drive("type NameText Zed");
    frames(1);
    EXPECT_EQ(text("NameText"), "Zed");
}

TEST_F(SubmitPanelTest, SubmittingWithoutANameDoesNothingVisible) {
    game();
    store::coin = 800;
    launch();
    openPanel();
    engine::log::Capture log;
    press("SubmitButton");
    EXPECT_EQ(log.count("NameIdEnter Name"), 1) << log.text();
    EXPECT_EQ(storedText("NameId"), "Enter Name");
    EXPECT_EQ(storedText("ScoreId"), "800");
    EXPECT_FALSE(showing("NoticeBoardText"));
    EXPECT_FALSE(showing("NameHint"));
    EXPECT_TRUE(showing("SubmitButton"));
    EXPECT_TRUE(showing("Icon List"));
    // W_submit_score is null as long as no request was started, which tells a submission that was
    // held back from one that has merely shown nothing yet.
    EXPECT_EQ(panel().W_submit_score, nullptr);

    // A tap that empties the box is no name either.
    typeName("");
    press("SubmitButton");
    EXPECT_FALSE(showing("NoticeBoardText"));
    EXPECT_EQ(panel().W_submit_score, nullptr);
}

// A score of 0 holds the submission back even though the stored name is good.
TEST_F(SubmitPanelTest, ANoScoreIsNotSentEvenWithAName) {
    game();
    prefs().setString("NameId", "Zoë");
    launch();
    openPanel();  // store.coin is 0
    press("SubmitButton");
    EXPECT_FALSE(showing("NoticeBoardText"));
    EXPECT_EQ(panel().W_submit_score, nullptr);
}

TEST_F(SubmitPanelTest, CloseAndOkHandTheRunBackToTheRunner) {
    launch();
    obj("Panel - SubmitBoard").setActive(true);
    // The state is set to PLAY first, so the PAUSE found afterwards can only come from the button.
    runner().gamestate = moveCharacter::PLAY;
    press("CloseButton");
    EXPECT_FALSE(showing("Panel - SubmitBoard"));
    EXPECT_EQ(runner().gamestate, moveCharacter::PAUSE);

    obj("Panel - SubmitBoard").setActive(true);
    // No submission ran here, so the test shows the OK button itself in order to press it.
    obj("OkName").setActive(true);
    runner().gamestate = moveCharacter::PLAY;
    press("OkName");
    EXPECT_FALSE(showing("Panel - SubmitBoard"));  // the runner closes it
    EXPECT_EQ(runner().gamestate, moveCharacter::PAUSE);
}

TEST_F(SubmitPanelTest, CloseInASceneWithoutTheLevelsWorldStillClosesThePanel) {
    // The level number asks for a script that the character in this scene does not carry. The
    // button logs that once and still closes the panel, so the player is not left stuck behind it.
    launch(3);  // a snow level, but the base world's scene
    obj("Panel - SubmitBoard").setActive(true);
    engine::log::Capture log;
    press("CloseButton");
    EXPECT_FALSE(showing("Panel - SubmitBoard"));
    EXPECT_EQ(log.count("no snowScript on \"character\""), 1) << log.text();
}

}  // namespace
