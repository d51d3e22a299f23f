// The screen against the real plimbo-server binary, end to end: a new best submitted from a
// world's panel is on the board the next time the screen opens, as the player's own row, and
// another device's record comes with its uid hashed, never highlighted.
#include <gtest/gtest.h>
#include <httplib.h>

#include <regex>
#include <sstream>

#include "../server/child_server.h"
#include "app/script.h"
#include "board_fixture.h"
#include "leaderboard/record_date.h"
#include "platform/net/form_encoding.h"

using namespace boardtest;

namespace {

constexpr const char* kOtherUid = "other-device-raw-uid";
constexpr const char* kOtherName = "Other Device";
constexpr const char* kOwnName = "Zoë E2E";

class RealServer : public BoardGame {
  protected:
    RealServer() {
        // The run below takes less real time than the board's cache keeps an answer.
        settings_test::writeFile(dir_ / "server.json", R"({"limits": {"board_cache_ms": 0}})");
        server_ = std::make_unique<servertest::ChildServer>(std::vector<std::string>{
            "--listen", "127.0.0.1:0", "--db", "sqlite:" + (dir_ / "server.sqlite").string(),
            "--config", (dir_ / "server.json").string(), "--no-access-log"});
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(server_->port()) + "/"; }

    // A record from another device, as its game sends it.
    void otherDeviceSubmits(int score) {
        httplib::Client c("127.0.0.1", server_->port());
        auto r = c.Post("/savescore.aspx",
                        engine::formEncode(
                            {{"gameid", "1048"},
                             {"name", kOtherName},
                             {"score", std::to_string(score)},
                             {"iconid", "2"},
                             {"star", "4"},
                             {"uid", kOtherUid},
                             {"date", leaderboard::formatRecordDate(kNow.addSeconds(-2 * 3600))}}),
                        "application/x-www-form-urlencoded");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << r->body;
    }

    // One command of the headless driver; fails the test when it fails.
    void drive(const std::string& line) {
        app::ScriptDriver driver(game(base()));
        std::ostringstream out;
        try {
            driver.execute(line, out);
        } catch (const std::exception& ex) {
            FAIL() << line << ": " << ex.what();
        }
    }

    // The fields of the record with that name, as the screen got it.
    std::vector<std::string> fieldsOf(const std::string& name) {
        for (const auto& r : board().records())
            if (r.name == name) {
                std::vector<std::string> fields;
                size_t from = 0;
                for (size_t at; (at = r.text.find("##", from)) != std::string::npos; from = at + 2)
                    fields.push_back(r.text.substr(from, at - from));
                fields.push_back(r.text.substr(from));
                return fields;
            }
        ADD_FAILURE() << "no record of " << name;
        return std::vector<std::string>(8);
    }

    // What the rows show: name, rank and whether the row is the player's, top to bottom.
    std::vector<std::string> rowsShown() {
        std::vector<std::string> v;
        for (int r = 0; r < board().DL; ++r)
            if (board().Strip[size_t(r)]->activeSelf()) {
                const std::string n = "_" + std::to_string(r);
                v.push_back(text("Name" + n) + " " + text("Number" + n) +
                            (sprite("Strip" + n) == "strip_selected" ? " own" : ""));
            }
        return v;
    }

    void expectHashedUidOfTheOtherDevice() {
        const std::string uid = fieldsOf(kOtherName)[4];
        EXPECT_TRUE(std::regex_match(uid, std::regex("[0-9a-f]{32}"))) << uid;
        for (const auto& r : board().records())
            EXPECT_EQ(r.text.find(kOtherUid), std::string::npos) << r.text;
    }

  private:
    settings_test::TempDir dir_;
    std::unique_ptr<servertest::ChildServer> server_;
};

TEST_F(RealServer, ASubmittedBestIsTheOwnRowOfTodayOnTheNextVisit) {
    otherDeviceSubmits(50000);

    // Before the run: the board has only the other device's record.
    open(base());
    ASSERT_TRUE(loaded());
    ASSERT_FALSE(board().ResponseFail) << text("NoticeBoardText");
    EXPECT_EQ(rowsShown(), std::vector<std::string>{});  // no own record, no world ranking
    EXPECT_TRUE(showing("NoticeBoardText"));
    EXPECT_EQ(text("NoticeBoardText"), "No Record Found");
    press("Top10Players");
    EXPECT_EQ(rowsShown(), (std::vector<std::string>{std::string(kOtherName) + " 1"}));
    expectHashedUidOfTheOtherDevice();
    press("OkButton");
    frames(1);
    ASSERT_EQ(e().activeScene(), "HomeScreen");

    // A new best in the rain world: the run ends in the first gap, the panel opens, the player
    // names themself and submits.
    drive("seed 4");
    drive("static Main.gameLevel 7");
    drive("static store.coin 1234");
    drive("scene 2ndScene");
    drive("call character tapToRun");
    drive("until 60 objects[\"Panel - SubmitBoard\"].active == true");
    drive(std::string("type NameText ") + kOwnName);
    drive("press Icon_6");
    drive("press SubmitButton");
    ASSERT_TRUE(runUntil([&] { return text("NoticeBoardText") == "Submit Score Successfully!!!"; }))
        << text("NoticeBoardText");

    drive("scene LeaderBoard");
    ASSERT_TRUE(loaded());
    ASSERT_FALSE(board().ResponseFail) << text("NoticeBoardText");
    EXPECT_EQ(rowsShown(), (std::vector<std::string>{std::string(kOtherName) + " 1",
                                                     std::string(kOwnName) + " 2 own"}));
    EXPECT_EQ(sprite("TodaySprite"), "today_selected");
    EXPECT_EQ(sprite("MyWorldRanking"), "My_world_ranking_on");
    EXPECT_FALSE(showing("NoticeBoardText"));
    const auto own = fieldsOf(kOwnName);
    EXPECT_GE(std::atoi(own[0].c_str()), 1234);  // at least the coins the run started with
    EXPECT_EQ(own[3], "6");
    EXPECT_EQ(own[4], kUid);  // only the asking device sees its own uid
    EXPECT_EQ(sprite("Icon_1"), "character_6");
    expectHashedUidOfTheOtherDevice();
}

}  // namespace
