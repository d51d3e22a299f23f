// The leaderboard screen through the real scene, headless, against a server on 127.0.0.1 that
// the test starts: loading, the rows, selectors, tabs and keys, leaving, and failed downloads.
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "leaderboard/record_date.h"
#include "platform/core/log.h"
#include "platform/net/form_encoding.h"
#include "platform/ui/widgets.h"
#include "state/SoundHandler.h"

#include <chrono>
#include <set>
#include <thread>

using namespace boardtest;

namespace {

constexpr const char* kTryLater = "Please try again later.";

// The helpers read the screen through its scene objects, named by row: "Number_3" is the rank
// label of the fourth row. Rows are created by a successful download, so helpers that index Strip
// need loaded() first.
class BoardScreen : public BoardGame {
  protected:
    // Before the download ends, and after a failed one, Strip is empty and the count is 0.
    int rowsShown() {
        int n = 0;
        for (auto* row : board().Strip)
            n += row->activeSelf();
        return n;
    }
    // The rank labels from top to bottom. Inactive rows are skipped, so the result can be shorter
    // than DL.
    std::vector<std::string> ranks() {
        std::vector<std::string> v;
        for (int r = 0; r < board().DL; ++r)
            if (board().Strip[size_t(r)]->activeSelf())
                v.push_back(text("Number_" + std::to_string(r)));
        return v;
    }
    // Gives the first row drawn as the player's own, or -1 when there is none.
    int highlightedRow() {
        for (int r = 0; r < board().DL; ++r)
            if (sprite("Strip_" + std::to_string(r)) == "strip_selected") return r;
        return -1;
    }
    // Counts since the diagnostics were last cleared, so clear them just before the action to be
    // measured.
    int clicksPlayed() {
        int n = 0;
        for (auto& played : e().diagnostics().soundList())
            n += played.clip == "ButtonClip";
        return n;
    }
    // Where the screen stands: selector sprites, tab sprites.
    std::vector<std::string> controls() {
        // The order matters: the tests compare the whole list, the two selectors first and then
        // the three tabs.
        return {sprite("MyWorldRanking"), sprite("Top10Players"), sprite("TodaySprite"),
                sprite("WeekSprite"), sprite("MonthSprite")};
    }
};

TEST_F(BoardScreen, AsksOnceWithTheGameAndTheDevice) {
    auto& server = serve(answerOfToday(3, 1));
    open(server.base());
    ASSERT_TRUE(loaded());
    // Half a second of frames after loading, in which a second request would show up in the count.
    frames(30);
    ASSERT_EQ(server.bodies().size(), 1u);
    EXPECT_EQ(server.bodies()[0], engine::formEncode({{"gameid", "1048"}, {"uid", kUid}}));
    EXPECT_EQ(e().screen().orientation, engine::Orientation::LandscapeLeft);
}

TEST_F(BoardScreen, TheDotsCycleWhileTheServerIsSlowAndPressesOnlyClick) {
    auto& server = serve(answerOfToday(14, 2), 200, true);
    // This runs one frame, and the wait for the request below runs none, so the notice is still at
    // its first dot when the sampling starts.
    open(server.base());
    // The request is at the server, and an answer not held back would have come by now.
    for (int i = 0; i < 5000 && server.bodies().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(server.bodies().size(), 1u);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<std::string> notices;
    // The notice is read before the frames of each turn. Eight readings cover the cycle of three
    // twice and begin a third.
    for (int i = 0; i < 8; ++i) {
        notices.push_back(text("NoticeBoardText"));
        frames(6);  // 0.1 s
    }
    EXPECT_EQ(notices,
              (std::vector<std::string>{"Loading Data.", "Loading Data..", "Loading Data...",
                                        "Loading Data.", "Loading Data..", "Loading Data...",
                                        "Loading Data.", "Loading Data.."}));
    const auto before = controls();
    for (const char* b : {"Top10Players", "WeekSprite", "MonthSprite", "MyWorldRanking"}) {
        // Cleared before each press, so a true afterwards comes from this button and not from the
        // one before.
        state::SoundHandler::is_sound2 = false;
        press(b);
        EXPECT_TRUE(state::SoundHandler::is_sound2) << b;
    }
    for (const char* k : {"Right", "Tab"})
        key(k);
    // Neither the presses nor the keys were remembered or applied: the sprites are as before and
    // TopIndex is still 0.
    EXPECT_EQ(controls(), before);
    EXPECT_TRUE(board().Strip.empty());
    EXPECT_EQ(board().TopIndex, 0);

    server.release();
    ASSERT_TRUE(loaded());
    // Whatever text the arrived answer left is the reference. Thirty frames are five steps of the
    // dots, so a running animation would have changed it.
    const std::string arrived = text("NoticeBoardText");
    frames(30);
    EXPECT_EQ(text("NoticeBoardText"), arrived);  // the dots have stopped
    EXPECT_FALSE(showing("NoticeBoardText"));
}

TEST_F(BoardScreen, RowsForUpToTenRecordsOpeningOnTheWorldRankingOfToday) {
    struct Case {
        int records, rows;
    };
    // 14 records are cut to ten rows; 4 and 1 get exactly as many rows as records.
    for (Case c : {Case{14, 10}, Case{4, 4}, Case{1, 1}}) {
        SCOPED_TRACE(c.records);
        restart();
        auto& server = serve(answerOfToday(c.records, 0));
        open(server.base());
        ASSERT_TRUE(loaded());
        EXPECT_EQ(board().DL, c.rows);
        ASSERT_EQ(board().Strip.size(), size_t(c.rows));
        for (int r = 0; r < c.rows; ++r) {
            auto& row = *board().Strip[size_t(r)];
            EXPECT_EQ(row.name(), "Strip_" + std::to_string(r));
            // Rows are 36 units apart going down: row 0 sits at 8, row 1 at -28 and row 9 at -316.
            EXPECT_EQ(row.transform().localPosition().y, 8 - 36 * r);
            EXPECT_EQ(row.parent(), board().ScrollView);
        }
        EXPECT_EQ(controls(),
                  (std::vector<std::string>{"My_world_ranking_on", "top_ten_off", "today_selected",
                                            "week_unselected", "month_unselected"}));
        EXPECT_EQ(rowsShown(), c.rows);
        // The player is the first record in each case, so the world ranking starts at rank 1 and
        // the highlight is on row 0.
        EXPECT_EQ(highlightedRow(), 0);
        // The label holds this text even though it is hidden, so its text alone doesn't tell
        // whether the notice is on screen.
        EXPECT_EQ(board().NoticeBoardText->get<engine::Label>()->text, "No Record Found");
        EXPECT_FALSE(showing("NoticeBoardText"));
    }
}

TEST_F(BoardScreen, ARowShowsItsRecord) {
    // Written out by hand because record() fixes the country to India. The 9 stars go beyond the
    // five the row can light, and the date is ten minutes before kNow.
    const std::string own = "380##Zoë##9##0##" + std::string(kUid) + "##Indonesia##ID##" +
                            leaderboard::formatRecordDate(kNow.addSeconds(-600));
    auto& server =
        serve(joinRecords({record(4200, "A name far too long for its row", "x", 1, 4, 7), own}));
    open(server.base());
    ASSERT_TRUE(loaded());
    EXPECT_EQ(sprite("Icon_0"), "character_7");
    EXPECT_EQ(text("Number_0"), "1");
    // Sixteen columns leave room for 15 characters and the ellipsis. The fifteenth is the space
    // after "too", which is dropped, so the name takes 15 columns.
    EXPECT_EQ(text("Name_0"), "A name far too\u2026");
    EXPECT_EQ(text("Score_0"), "4200");
    // India is shown by its name, while Indonesia in the second row is shown by its code, ID.
    EXPECT_EQ(text("Country_0"), "India");
    std::vector<bool> stars0, stars1;
    // Star objects count from 1 and rows from 0, so "Star_5_0" is the last star of the first row.
    // Four stars leave just that one dark.
    for (int k = 1; k <= 5; ++k) {
        stars0.push_back(showing("Star_" + std::to_string(k) + "_0"));
        stars1.push_back(showing("Star_" + std::to_string(k) + "_1"));
    }
    EXPECT_EQ(stars0, (std::vector<bool>{true, true, true, true, false}));
    EXPECT_EQ(stars1, (std::vector<bool>(5, true)));  // 9 lights all five
    EXPECT_EQ(text("Name_1"), "Zoë");
    EXPECT_EQ(text("Country_1"), "ID");
    EXPECT_EQ(highlightedRow(), 1);
}

TEST_F(BoardScreen, AnIconOutOfRangeIsDrawnFromTheSeededRandomSourceAtEveryFill) {
    // Each call starts a new game with the same seed and collects twelve icons for a record whose
    // icon is 0. The first comes from the opening fill, the others from pressing the tab already
    // selected, which fills the rows again.
    auto icons = [&] {
        restart();
        auto& server = serve(joinRecords({record(10, "A", kUid, 1, 5, 0)}));
        open(server.base());
        EXPECT_TRUE(loaded());
        std::vector<std::string> v;
        for (int i = 0; i < 12; ++i) {
            v.push_back(sprite("Icon_0"));
            press("TodaySprite");
        }
        return v;
    };
    const auto first = icons();
    EXPECT_EQ(icons(), first);  // the same seed, the same icons
    std::set<std::string> seen(first.begin(), first.end());
    // More than one distinct icon shows that the draw is repeated at a fill and not kept from the
    // first one.
    EXPECT_GT(seen.size(), 1u);
    for (const std::string& s : first) {
        // Cuts the prefix off, so "character_7" gives 7. An icon name without a number there makes
        // stoi throw, which fails the test.
        int n = std::stoi(s.substr(std::string("character_").size()));
        EXPECT_TRUE(n >= 1 && n <= 10) << s;
    }
}

TEST_F(BoardScreen, TheTopTenSelectorAlwaysReturnsToTodayAndTabsKeepTheSelector) {
    // 25 records of today, the player's at 14; three older ones of this week.
    std::vector<std::string> recs;
    // Index 14 is the fifteenth record of today, so the player's rank is 15.
    for (int i = 0; i < 25; ++i)
        recs.push_back(
            record(9000 - i, "P" + std::to_string(i), i == 14 ? kUid : "o" + std::to_string(i)));
    // Thirty hours before kNow is Tuesday, the same week but not today. Inserting at the front
    // reverses them: the answer begins with Old2, Old1, Old0, with scores 9997, 9998, 9999.
    for (int i = 0; i < 3; ++i)
        recs.insert(recs.begin(), record(9999 - i, "Old" + std::to_string(i), "w", 30));
    auto& server = serve(joinRecords(recs));
    open(server.base());
    ASSERT_TRUE(loaded());
    std::vector<std::string> worldToday;
    // The world ranking shows ten ranks around the player's 15, from 10 to 19, which puts the
    // player in row 15 - 10 = 5.
    for (int r = 10; r <= 19; ++r)
        worldToday.push_back(std::to_string(r));
    EXPECT_EQ(ranks(), worldToday);
    EXPECT_EQ(highlightedRow(), 5);

    const std::vector<std::string> topToday = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
    // Six combinations of tab and selector, run on the same screen without a restart, so each one
    // starts from the state the previous one left.
    for (const char* tab : {"WeekSprite", "MonthSprite", "TodaySprite"}) {
        for (const char* selector : {"MyWorldRanking", "Top10Players"}) {
            SCOPED_TRACE(std::string(selector) + " then " + tab);
            press(selector);
            press(tab);
            // The comparison gives a bool that is checked against an int: 1 for the top ten, 0 for
            // the world ranking. It shows that the tab press left the selector alone.
            EXPECT_EQ(board().TopIndex, std::string(selector) == "Top10Players");
            press("Top10Players");
            EXPECT_EQ(controls(), (std::vector<std::string>{"My_world_ranking_off", "top_ten_on",
                                                            "today_selected", "week_unselected",
                                                            "month_unselected"}));
            EXPECT_EQ(ranks(), topToday);
            EXPECT_EQ(text("Name_0"), "P0");  // the older records are not today's
            // Rank 15 lies outside the top ten, so no row is the player's.
            EXPECT_EQ(highlightedRow(), -1);
        }
    }
    // The loop ends on the top ten of today, so this press changes the tab alone. Old2 on top,
    // ahead of Old0 with its higher score, shows that rows follow the order of the answer.
    press("WeekSprite");
    EXPECT_EQ(text("Name_0"), "Old2");
    EXPECT_EQ(sprite("Top10Players"), "top_ten_on");
    // Pressed from the week tab, the world ranking selector goes back to today as well.
    press("MyWorldRanking");
    EXPECT_EQ(controls(),
              (std::vector<std::string>{"My_world_ranking_on", "top_ten_off", "today_selected",
                                        "week_unselected", "month_unselected"}));
    EXPECT_EQ(ranks(), worldToday);
}

TEST_F(BoardScreen, KeysMoveBetweenTabsAndSelectorsAndEnterIsOk) {
    auto& server = serve(answerOfToday(5, 2));
    open(server.base());
    ASSERT_TRUE(loaded());
    auto tabs = [&] {
        return std::vector<std::string>{sprite("TodaySprite"), sprite("WeekSprite"),
                                        sprite("MonthSprite")};
    };
    const std::vector<std::string> today = {"today_selected", "week_unselected",
                                            "month_unselected"},
                                   week = {"today_unselected", "week_selected", "month_unselected"},
                                   month = {"today_unselected", "week_unselected",
                                            "month_selected"};
    struct Step {
        const char* key;
        std::vector<std::string> tabs;
        int topIndex;
    };
    // The steps build on one another. Left on today and Right on month stay where they are, as the
    // tabs don't wrap around. Tab switches the selector and returns to today: from week with 0 it
    // gives today with 1, and the last step goes back to 0.
    const Step steps[] = {{"Left", today, 0},  {"Right", week, 0}, {"Right", month, 0},
                          {"Right", month, 0}, {"Left", week, 0},  {"Tab", today, 1},
                          {"Right", week, 1},  {"Tab", today, 0}};
    for (const Step& s : steps) {
        state::SoundHandler::is_sound2 = false;
        key(s.key);
        EXPECT_EQ(tabs(), s.tabs) << s.key;
        EXPECT_EQ(board().TopIndex, s.topIndex) << s.key;
    }
    // Enter acts as the OK button; the extra frame lets the scene change take effect.
    key("Submit");
    frames(1);
    EXPECT_EQ(e().activeScene(), "HomeScreen");
}

TEST_F(BoardScreen, BackAndOkReturnToTheMenuFromEveryState) {
    struct Case {
        const char* state;
        int status;
        std::string answer;
        bool held;
        // Brings the freshly opened screen into the state to be left. The fixture is passed in, so
        // the cases need no capture.
        std::function<void(BoardScreen&)> then;
    };
    const Case cases[] = {
        {"loading", 200, answerOfToday(3, 0), true, [](BoardScreen&) {}},
        {"world ranking of today", 200, answerOfToday(3, 0), false,
         [](BoardScreen& t) { ASSERT_TRUE(t.loaded()); }},
        {"top ten of the month", 200, answerOfToday(3, 0), false,
         [](BoardScreen& t) {
             // Inside a lambda a failed ASSERT returns from the lambda only; the rest of the case
             // still runs.
             ASSERT_TRUE(t.loaded());
             t.press("Top10Players");
             t.press("MonthSprite");
         }},
        {"failed", 200, "NA", false, [](BoardScreen& t) { ASSERT_TRUE(t.loaded()); }},
    };
    // Four states times three ways out, each with a game and a server of its own.
    for (const Case& c : cases)
        for (const char* leave : {"back key", "OkButton", "BackButton"}) {
            SCOPED_TRACE(std::string(c.state) + ", " + leave);
            restart();
            auto& server = serve(c.answer, c.status, c.held);
            open(server.base());
            c.then(*this);
            frames(1);  // clicks raised before this press are played
            e().diagnostics().clear();
            // The key is queued directly because backKey() would run a frame itself. This way all
            // three ways out get the same two frames.
            if (std::string(leave) == "back key")
                e().input().queueBackKey();
            else
                press(leave);
            frames(2);
            EXPECT_EQ(e().activeScene(), "HomeScreen");
            // One click sound for each way out, the back key included.
            EXPECT_EQ(clicksPlayed(), 1);
        }
}

TEST_F(BoardScreen, AFailedDownloadSaysTryLaterAndLeavesTheControlsInert) {
    const std::string good = answerOfToday(3, 0);
    // One byte more than 32 MiB of filler, 33554433 in all, after an otherwise good answer, so
    // length is what sets it apart from the good one.
    const std::string tooLong = good + std::string((size_t(32) << 20) + 1, 'x');
    struct Case {
        const char* what;
        int status;
        std::string answer;
        bool closed = false;
    };
    // In the first case the server runs but the game is pointed at another address, hence no
    // request in the count below. The malformed record follows three good ones, which shows that
    // one bad record rejects the whole answer.
    const Case cases[] = {
        {"nobody listens", 200, good, true},
        {"HTTP 400", 400, good},
        {"HTTP 500", 500, good},
        {"\"NA\"", 200, "NA"},
        {"an empty answer", 200, ""},
        {"a malformed record", 200, good + "######1##two##3"},
        {"over the client's size limit", 200, tooLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restart();
        auto& server = serve(c.answer, c.status);
        // Capturing starts before the game opens, so a message from the first frame is counted
        // too.
        engine::log::Capture log;
        open(c.closed ? support::closedBase() : server.base());
        ASSERT_TRUE(loaded());
        // loaded() is also true after a success, so the failure has to be checked by itself.
        EXPECT_TRUE(board().ResponseFail);
        EXPECT_FALSE(board().AllClickEvent);
        EXPECT_EQ(text("NoticeBoardText"), kTryLater);
        EXPECT_TRUE(showing("NoticeBoardText"));
        EXPECT_EQ(log.count("ScoreUI: no leaderboard: "), 1) << log.text();
        const auto before = controls();
        for (const char* b : {"Top10Players", "WeekSprite", "MyWorldRanking"}) {
            state::SoundHandler::is_sound2 = false;
            press(b);
            EXPECT_TRUE(state::SoundHandler::is_sound2);
        }
        key("Right");
        // More than six steps of the dots, enough for a restarted animation or a late change of
        // the controls to show.
        frames(40);
        EXPECT_EQ(controls(), before);
        EXPECT_TRUE(board().Strip.empty());
        // No row exists in the scene at all, not merely a hidden one.
        EXPECT_EQ(e().resolve("Strip_0"), nullptr);
        EXPECT_EQ(text("NoticeBoardText"), kTryLater);          // the dots do not come back
        EXPECT_EQ(server.bodies().size(), c.closed ? 0u : 1u);  // nothing is retried
    }
}

}  // namespace
