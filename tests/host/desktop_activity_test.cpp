/*
 * Drives the desktop activity through the same calls the game and front end make, then reads the
 * results from its screen state, game service, clipboard and log. Time passes only when a test
 * calls frames(), so a notice or overlay holds still between calls. What must outlast a launch
 * goes through the data directory: relaunch() builds a new engine and activity over it, so tests
 * call activity() afresh instead of keeping a reference. Two tables supply the parameterised
 * suites, one of overlays and one of damaged profile files.
 */
#include <fstream>

#include "host_fixture.h"
#include "platform/core/log.h"

using namespace engine;

using DesktopActivityTest = HostFixture;

// --- What the front end draws stays up over frames until it is taken down ------------------

struct Overlay {
    // Becomes the last part of the test's name, so it has to be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    // Plain function pointers are enough because the table's lambdas capture nothing.
    void (*open)(DesktopActivity&);
    bool (*shown)(const HostScreen&);
    void (*close)(DesktopActivity&);
};

// The splash row opens nothing: the view is expected to be up as soon as the host is attached.
const Overlay kOverlays[] = {
    {"Splash", [](DesktopActivity&) {}, [](const HostScreen& s) { return s.splashVisible; },
     [](DesktopActivity& a) { a.hideSplashView(); }},
    {"Interstitial",
     [](DesktopActivity& a) {
         // Has to come before the load, which otherwise only logs a message and leaves the
         // interstitial hidden.
         a.IntializeIntertital();
         a.loadInterstital(false);
     },
     [](const HostScreen& s) { return s.interstitialShown; },
     [](DesktopActivity& a) { a.closeInterstitial(); }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Overlay;
// without it a failure prints the struct's raw bytes.
void PrintTo(const Overlay& c, std::ostream* os) {
    *os << c.name;
}

class HostOverlay : public HostFixture, public ::testing::WithParamInterface<Overlay> {};

TEST_P(HostOverlay, StaysUpUntilClosed) {
    GetParam().open(activity());
    // Checked before any frame runs, to tell an overlay that never opened from one that the frames
    // took down.
    EXPECT_TRUE(GetParam().shown(activity().screen()));
    frames(30);
    EXPECT_TRUE(GetParam().shown(activity().screen()));
    GetParam().close(activity());
    EXPECT_FALSE(GetParam().shown(activity().screen()));
}

INSTANTIATE_TEST_SUITE_P(Host, HostOverlay, ::testing::ValuesIn(kOverlays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopActivityTest, ScoresNeedASignedInPlayerAndKeepTheBestPerBoard) {
    // Sent while signed out. Had it been kept for later, the best below would be 500 and not 300.
    activity().submitScoreOnGBoard(500, "Best Score");
    EXPECT_EQ(activity().gameService().best("Best Score"), std::nullopt);

    activity().onSignInButtonClicked();
    // The highest score is neither first nor last, so keeping the first (120) or the latest (299)
    // would both fail.
    for (int score : {120, 80, 300, 299})
        activity().submitScoreOnGBoard(score, "Best Score");
    activity().submitScoreOnGBoard(7, "Other");
    EXPECT_EQ(activity().gameService().best("Best Score"), 300);
    EXPECT_EQ(activity().gameService().best("Other"), 7);
}

TEST_F(DesktopActivityTest, ProfileAndBestScoresSurviveARelaunch) {
    activity().onSignInButtonClicked();
    activity().submitScoreOnGBoard(300, "Best Score");
    relaunch();
    EXPECT_TRUE(activity().isLogin());
    EXPECT_EQ(activity().gameService().best("Best Score"), 300);
    // A lower score after the reload shows that the stored best takes part in the comparison: a
    // service that had started empty would now save 200.
    activity().submitScoreOnGBoard(200, "Best Score");
    relaunch();
    EXPECT_EQ(activity().gameService().best("Best Score"), 300);
}

TEST_F(DesktopActivityTest, TheLeaderboardsAreTheLeaderboardSceneForASignedInPlayer) {
    activity().onShowLeaderboardsRequested();
    EXPECT_EQ(eng->pendingScene(), "");

    activity().onSignInButtonClicked();
    activity().onShowLeaderboardsRequested();
    // No frame has run since the request, so the scene is still pending and can be read by name.
    EXPECT_EQ(eng->pendingScene(), "LeaderBoard");
}

TEST_F(DesktopActivityTest, SigningInSaysWhoIsSignedIn) {
    activity().onSignInButtonClicked();
    EXPECT_EQ(activity().screen().notice,
              "Signed in to the game service as " + activity().gameService().player());
}

TEST_F(DesktopActivityTest, ShareCopiesToTheClipboardWithANoticeForAFewSecondsOfFrames) {
    const std::string text = " check it out 'Plimbo' -http://example.test/friendlink.aspx?id=1116";
    EXPECT_EQ(activity().ShareOption(text), "");
    // The clipboard keeps the text exactly, leading space included, while the notice shows it
    // trimmed.
    EXPECT_EQ(activity().clipboard().text(), text);
    EXPECT_EQ(activity().screen().notice,
              "Copied to the clipboard: check it out 'Plimbo' "
              "-http://example.test/friendlink.aspx?id=1116");

    eng->setTimeScale(0);  // a paused game still lets the notice go
    // At 60 frames a second, stopping 6 frames early leaves about 0.1 s, above the 0.05 checked
    // below. The 12 frames after that end about 6 frames past the expiry.
    frames(int(DesktopActivity::kNoticeSeconds * 60) - 6);
    EXPECT_FALSE(activity().screen().notice.empty());
    EXPECT_GT(activity().screen().noticeSecondsLeft, 0.05);
    frames(12);
    EXPECT_EQ(activity().screen().notice, "");
    // An exact comparison: the countdown has to stop at zero and not run below it.
    EXPECT_EQ(activity().screen().noticeSecondsLeft, 0);
}

TEST_F(DesktopActivityTest, ShareUsesTheClipboardTheFrontEndInstalls) {
    struct Recording : Clipboard {
        void setText(const std::string& t) override { texts.push_back(t); }
        std::string text() const override { return texts.empty() ? "" : texts.back(); }
        std::vector<std::string> texts;
    };
    // Shared with the activity, so the test can still read the recorded texts after handing the
    // clipboard over.
    auto clip = std::make_shared<Recording>();
    activity().setClipboard(clip);
    activity().ShareOption("a");
    activity().ShareOption("b");
    EXPECT_EQ(clip->texts, (std::vector<std::string>{"a", "b"}));
}

TEST_F(DesktopActivityTest, InterstitialNeedsInitializingAndKeepsItsDesign) {
    {
        log::Capture logged;
        activity().loadInterstital(false);
        // The early load is refused with one logged message, and the activity can still be
        // initialized and loaded afterwards.
        EXPECT_EQ(logged.count("before IntializeIntertital"), 1);
    }
    EXPECT_FALSE(activity().screen().interstitialShown);

    activity().IntializeIntertital();
    activity().loadInterstital(true);
    EXPECT_TRUE(activity().screen().interstitialShown);
    EXPECT_TRUE(activity().screen().interstitialAlternate);
}

TEST_F(DesktopActivityTest, BannerIsShownHiddenAndPlaced) {
    struct Step {
        int position;  // -1: no setAdLayout
        bool hide;
        bool shown, top;
    };
    // One activity runs through all the rows, so each starts from the state the row before left.
    // The second row sets no position and hides the banner, yet top stays true from the first.
    const Step steps[] = {
        {.position = 1, .hide = false, .shown = true, .top = true},
        {.position = -1, .hide = true, .shown = false, .top = true},
        {.position = 0, .hide = false, .shown = true, .top = false},
        {.position = 7, .hide = false, .shown = true, .top = false},  // warned, bottom
    };
    EXPECT_FALSE(activity().screen().bannerShown);
    for (const Step& s : steps) {
        // A new capture for each row keeps the warning count at 0 or 1 instead of adding up.
        log::Capture logged;
        if (s.position >= 0) activity().setAdLayout(s.position, 0);
        activity().hideAds(s.hide);
        EXPECT_EQ(activity().screen().bannerShown, s.shown) << "position " << s.position;
        EXPECT_EQ(activity().screen().bannerTop, s.top) << "position " << s.position;
        EXPECT_EQ(logged.count("setAdLayout position 7"), s.position == 7 ? 1 : 0);
    }
}

// --- A damaged profile file never stops the game --------------------------------------------

struct BadFile {
    const char* name;
    const char* content;
    // Only a part of the logged line, matched as a substring.
    const char* message;
};

// The last row holds a valid "signedIn": true beside the unknown field, and the test still expects
// a signed-out player: a bad file is refused whole, not read in part.
const BadFile kBadFiles[] = {
    {"NotJson", "{\"signedIn\": tru", "syntax error while parsing"},
    {"WrongType", R"({"signedIn": "yes"})", "\"signedIn\" is not a boolean"},
    {"ScoreNotInt", R"({"best": {"Best Score": 1.5}})", "board \"Best Score\" is not an int"},
    {"UnknownField", R"({"signedIn": true, "coins": 3})", "unknown field \"coins\""},
};

void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

class DamagedProfile : public HostFixture, public ::testing::WithParamInterface<BadFile> {};

TEST_P(DamagedProfile, IsMovedAsideWithAMessageAndTheServiceStartsSignedOut) {
    auto file = dataDir / DesktopActivity::kGameServiceFile;
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the relaunch reads it. A stream creates no directories, so dataDir must already exist from
    // the fixture's first launch.
    std::ofstream(file) << GetParam().content;
    log::Capture logged;
    relaunch();
    EXPECT_FALSE(activity().isLogin());
    EXPECT_TRUE(activity().gameService().boards().empty());
    EXPECT_EQ(logged.count(file.string() + ": "), 1) << logged.text();
    EXPECT_EQ(logged.count(GetParam().message), 1) << logged.text();
    // The damaged file is kept under a new name, which frees the original path for the next save.
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".bad"));

    activity().onSignInButtonClicked();  // a fresh file replaces it
    relaunch();
    EXPECT_TRUE(activity().isLogin());
}

INSTANTIATE_TEST_SUITE_P(Host, DamagedProfile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });
