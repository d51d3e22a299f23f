#pragma once
// The leaderboard screen, scene "LeaderBoard", a component of its "UI Root". It downloads every
// record of the game once when it opens ("Loading Data." with cycling dots meanwhile), makes up
// to ten rows from "Prefabs/SetOfOne", and answers six views from that one download: the world
// ranking around the player's own record and the top ten, for today, this week and this month.
// Two selectors pick the ranking, three tabs the period; OK and the Back key return to the main
// menu. Keys: Left/Right move between the tabs, Tab switches the selector, Enter is OK.
//
// Before the records arrive, and for good when the download fails, the selectors and tabs only
// play the screen's click.

#include <memory>
#include <string>
#include <vector>

#include "leaderboard/leaderboard_answer.h"
#include "leaderboard/leaderboard_views.h"
#include "platform/core/component.h"
#include "platform/core/datetime.h"
#include "platform/core/registry.h"
#include "platform/net/form_encoding.h"

namespace engine {
class HttpRequest;
class Label;
class UISprite;
}  // namespace engine

class ScoreUI : public engine::Behaviour {
  public:
    static constexpr double kDotSeconds = 0.1;
    static constexpr int kNameColumns = 16;  // what the row's name box holds at its font size

    engine::GameObject* obj_myWorldRanking = nullptr;  // "MyWorldRanking"
    engine::GameObject* obj_topTenPlayers = nullptr;   // "Top10Players"
    float Initial_y = 8;
    float Difference_y = 36;
    std::shared_ptr<engine::HttpRequest> W_get_score;
    engine::FormFields score_Getdata;
    std::vector<engine::GameObject*> Strip;  // "Strip_0" ...
    engine::GameObject* ScrollView = nullptr;
    int TopIndex = 0;  // 0 world ranking, 1 top ten
    int DL = 0;        // rows, at most 10
    engine::DateTime currentDate;
    engine::GameObject* NoticeBoardText = nullptr;
    engine::GameObject *obj_MonthBar = nullptr, *obj_TodayBar = nullptr, *obj_WeekBar = nullptr;
    int TotalDaysInMonth = 30;
    std::string DeviceUniqueID;
    bool AllClickEvent = false;
    bool ResponseFail = false;

    // The download's records and the working values of the views.
    std::vector<std::string> DataLine;
    std::vector<std::string> temp_DataLine;
    engine::DateTime changeDate;
    std::string check_caldays, caldays;
    int MyPositionIndex = 0;
    bool showtoday_worldranking = false, ShowDataWeek = false, ShowDataMonth = false;
    int today_IndexPosition = 0, week_PositionIndex = 0, month_PositionIndex = 0;
    int StartPoint = 0, Endpoint = 0;

    void configure(engine::Config& c) override;
    void awake() override;
    void start() override;
    void update() override;

    void ClickOnWorldRanking();
    void ClickOnTopTen();
    void OnTodayClick();
    void OnWeekClick();
    void OnMonthClick();
    void okButtonClick();

    void InitRowObjects(int DL1);
    void SplitDataTodayWise();
    void SplitDataWeekWise();
    void SplitDataMonthWise();
    void SplitDataTodayWise_TopTenRanking();
    void SplitDataWeekWise_TopTenRanking();
    void SplitDataMonthWise_TopTenRanking();
    void SplitDataTodayWise_WorldRanking(const std::string& UID);
    void SplitDataWeekWise_WorldRanking(const std::string& UID);
    void SplitDataMonthWise_WorldRanking(const std::string& UID);
    void CheckStars(int s, int i);
    void CalculateStartPoint(const engine::DateTime& DOW);

    // The rows' widgets, by row.
    struct RowWidgets {
        engine::UISprite *background = nullptr, *icon = nullptr;
        engine::Label *name = nullptr, *number = nullptr, *score = nullptr, *country = nullptr;
        engine::GameObject* stars[leaderboard::kStarsShown] = {};
    };
    const std::vector<leaderboard::BoardRecord>& records() const { return records_; }
    const std::vector<RowWidgets>& rows() const { return rows_; }

    static const engine::HandlerTable<ScoreUI> handlers;

  private:
    engine::Routine getscore();
    engine::Routine WaitForServerResponse();
    void failed(const std::string& why);
    void periodView(leaderboard::Period period);
    void topTen(leaderboard::Period period);
    leaderboard::BoardView worldRanking(leaderboard::Period period, const std::string& uid);
    void fillRows(const leaderboard::BoardView& view);
    void fillRow(int r, const leaderboard::BoardRecord& record, int rank);
    void hideRowsFrom(int r);
    void tabs(const char* today, const char* week, const char* month);
    void selectors(const char* world, const char* topTen);
    void showNotice();
    void notice(const std::string& text);
    void previousTab();
    void nextTab();
    void otherSelector();

    leaderboard::BoardClock clock_;
    std::vector<leaderboard::BoardRecord> records_;
    std::vector<RowWidgets> rows_;
    leaderboard::Period period_ = leaderboard::Period::Today;
};
