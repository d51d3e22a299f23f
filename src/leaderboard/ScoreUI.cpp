/*
 * Runs the leaderboard screen: it posts the game and device ids, parses the answer into records_
 * and shows them as a world ranking or a top ten for today, the week or the month. awake() starts
 * the download and start() the loading dots; the download ends in InitRowObjects() or in failed(),
 * and both stop the dots. AllClickEvent keeps the selectors and tabs shut until the records are
 * in. After that every click or key refills the same set of rows from records_, with no new
 * request.
 */
#include "leaderboard/ScoreUI.h"

#include <algorithm>
#include <stdexcept>
#include <variant>

#include "leaderboard/name_fit.h"
#include "leaderboard/record_date.h"
#include "platform/core/config.h"
#include "platform/core/configuration.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/host/host_bridge.h"
#include "platform/net/http_client.h"
#include "platform/ui/widgets.h"
#include "state/SoundHandler.h"

using engine::GameObject;
using leaderboard::Period;

namespace {
constexpr const char* kRowTemplate = "Prefabs/SetOfOne";
constexpr const char* kDots[] = {"Loading Data.", "Loading Data..", "Loading Data..."};
constexpr const char* kNoRecord = "No Record Found";
constexpr const char* kTryLater = "Please try again later.";
constexpr const char* kMenuScene = "HomeScreen";
constexpr const char* kGameId = "1048";

// Virtual buttons of the desktop's keys and gamepad, and what each does on this screen.
struct KeyAction {
    const char* button;
    void (ScoreUI::*action)();
};

// A null or inactive object is skipped, so a sprite set while the object is hidden is lost and not
// applied when it is shown again.
void setSprite(GameObject* o, const char* sprite) {
    if (!o || !o->activeInHierarchy()) return;
    if (auto* s = o->get<engine::UISprite>()) s->setSprite(sprite);
}

// Labels and sprites of a row get "_" and the row's index: row 3's name is "Name_3".
void renameWidgets(GameObject* o, int r) {
    for (GameObject* c : o->children()) {
        // Objects with neither widget keep their template name, but the walk still goes into their
        // children.
        if (c->get<engine::Label>() || c->get<engine::UISprite>())
            c->setName(c->name() + "_" + std::to_string(r));
        renameWidgets(c, r);
    }
}

// Depth first in child order, so with duplicate names the earliest branch wins. The object itself
// is not tested, and null means no match.
GameObject* descendant(GameObject* within, const std::string& name) {
    for (GameObject* c : within->children()) {
        if (c->name() == name) return c;
        if (GameObject* d = descendant(c, name)) return d;
    }
    return nullptr;
}

// Finds a row's widget by its suffixed name and throws when it is absent, so the pointers kept in
// rows_ are never null. The exception reaches the catch in getscore(), which ends in failed().
template <class W>
W* rowWidget(GameObject* row, const std::string& name) {
    GameObject* o = descendant(row, name);
    W* w = o ? o->get<W>() : nullptr;
    if (!w)
        throw std::runtime_error(std::string("the row template \"") + kRowTemplate + "\" has no " +
                                 (std::is_same_v<W, engine::Label> ? "label" : "sprite") + " \"" +
                                 name + "\" in \"" + row->path() + "\"");
    return w;
}
}  // namespace

const engine::HandlerTable<ScoreUI> ScoreUI::handlers = {
    {"ClickOnWorldRanking", &ScoreUI::ClickOnWorldRanking},
    {"ClickOnTopTen", &ScoreUI::ClickOnTopTen},
    {"OnTodayClick", &ScoreUI::OnTodayClick},
    {"OnWeekClick", &ScoreUI::OnWeekClick},
    {"OnMonthClick", &ScoreUI::OnMonthClick},
    {"okButtonClick", &ScoreUI::okButtonClick},
};

void ScoreUI::configure(engine::Config& c) {
    c.ref("ScrollView", ScrollView, true);
}

void ScoreUI::awake() {
    engine().screen().orientation = engine::Orientation::LandscapeLeft;
    obj_myWorldRanking = &requireObject("MyWorldRanking");
    obj_topTenPlayers = &requireObject("Top10Players");
    NoticeBoardText = &requireObject("NoticeBoardText");
    obj_TodayBar = &requireObject("TodaySprite");
    obj_WeekBar = &requireObject("WeekSprite");
    obj_MonthBar = &requireObject("MonthSprite");
    // notice() and InitRowObjects() use this label without a null check, so its presence is
    // settled here.
    requireComponent<engine::Label>(*NoticeBoardText);

    DeviceUniqueID = engine().device().uniqueIdentifier;
    std::string gameId = kGameId;
    // The built-in id stands unless a configuration is present and gives a non-empty one.
    if (auto* config = engine().service<engine::Configuration>())
        if (std::string id = config->get("leaderboard.gameId"); !id.empty()) gameId = id;
    score_Getdata = {{"gameid", gameId}, {"uid", DeviceUniqueID}};
    startRoutine("getscore", getscore());

    // The time is taken once, so every period and record age is counted from the moment the screen
    // opened, even if midnight passes while it is up.
    currentDate = engine().clock().now();
    clock_ = leaderboard::BoardClock::at(currentDate);
    TotalDaysInMonth = clock_.daysInMonth;

    NoticeBoardText->setActive(true);
    setSprite(obj_myWorldRanking, "My_world_ranking_on");
    setSprite(obj_topTenPlayers, "top_ten_off");
}

void ScoreUI::start() {
    engine::HostBridge(engine()).hideAds(true);  // no host banner over the list
    notice(kDots[0]);
    startRoutine("WaitForServerResponse", WaitForServerResponse());
}

void ScoreUI::update() {
    static constexpr KeyAction kKeys[] = {
        {"Left", &ScoreUI::previousTab},
        {"Right", &ScoreUI::nextTab},
        {"Tab", &ScoreUI::otherSelector},
        {"Submit", &ScoreUI::okButtonClick},
    };
    const auto& in = engine().input();
    // Without the return, a Submit pressed in the same frame would ask for the menu scene a second
    // time.
    if (in.backKeyDown()) {
        okButtonClick();
        return;
    }
    // Buttons pressed in the same frame all run, in table order: with the list loaded and Week
    // open, Left and Right together go to Today and back to Week.
    for (const KeyAction& k : kKeys)
        if (in.buttonDown(k.button)) (this->*k.action)();
}

engine::Routine ScoreUI::getscore() {
    // Exceptions from the request, the parsing or the building of rows also end in failed(), so
    // the dots do not run on after an error.
    try {
        auto& config = engine().require<engine::Configuration>();
        auto& http = engine().require<engine::HttpClient>();
        W_get_score = http.postForm(config.endpoint("getscore.aspx"), score_Getdata);
        auto request = co_await engine::httpDone(W_get_score);
        if (!request->ok()) {
            failed("the download failed: " + request->error());
            co_return;
        }
        auto answer = leaderboard::parseBoardAnswer(request->text());
        // A request that went through can still bring no board; the answer then holds the reason
        // in place of the records.
        if (auto* no = std::get_if<leaderboard::AnswerFailure>(&answer)) {
            failed(no->why);
            co_return;
        }
        records_ = std::move(std::get<std::vector<leaderboard::BoardRecord>>(answer));
        DataLine.clear();
        for (const auto& r : records_)
            DataLine.push_back(r.text);
        // records_ has to be filled before this call, which ends by drawing the world ranking from
        // it.
        InitRowObjects(int(records_.size()));
    } catch (const std::exception& e) {
        failed(e.what());
    }
}

void ScoreUI::failed(const std::string& why) {
    engine::log::info("ScoreUI: no leaderboard: ", why);
    ResponseFail = true;
    // Needed when the exception came from the first drawing of the list, as InitRowObjects() has
    // already set this to true by then.
    AllClickEvent = false;
    stopRoutine("WaitForServerResponse");
    for (GameObject* row : Strip)
        engine().destroy(row);
    Strip.clear();
    rows_.clear();
    // DL bounds the loops over Strip and rows_, so it has to drop to 0 together with them.
    DL = 0;
    notice(kTryLater);
}

// The flags are tested only once per round of three texts. It is the stopRoutine() call in
// failed() and InitRowObjects() that keeps a round under way from writing dots over the final
// notice.
engine::Routine ScoreUI::WaitForServerResponse() {
    while (!AllClickEvent && !ResponseFail) {
        // Starts with two dots because start() has already put up the text with one.
        for (const char* text : {kDots[1], kDots[2], kDots[0]}) {
            co_await engine::wait(kDotSeconds);
            notice(text);
        }
    }
}

void ScoreUI::InitRowObjects(int DL1) {
    // Row r lies at y = 8 - r * Difference_y: row 0 at 8, row 2 two steps below it.
    Initial_y = 8;
    if (DL1 > 0) {
        // Further records stay in records_ and can still appear, as each view chooses which
        // records go into these rows.
        DL = std::min(DL1, leaderboard::kBoardRows);
        for (int r = 0; r < DL; ++r) {
            GameObject* row = engine().instantiate(kRowTemplate, {}, {});
            row->setName("Strip_" + std::to_string(r));
            row->setParent(ScrollView, false);
            row->transform().setLocalPosition({0, Initial_y, 0});
            row->transform().setLocalRotation({});
            row->transform().setLocalScale({1, 1, 1});
            renameWidgets(row, r);
            // Added before the widget lookups below, which can throw: failed() destroys what is in
            // Strip, so a half-built row goes too.
            Strip.push_back(row);
            Initial_y -= Difference_y;

            // The lookups need the suffix that renameWidgets() has just added: the first star of
            // row 3 is "Star_1_3".
            const std::string n = "_" + std::to_string(r);
            RowWidgets w;
            w.background = &requireComponent<engine::UISprite>(*row);
            w.icon = rowWidget<engine::UISprite>(row, "Icon" + n);
            w.name = rowWidget<engine::Label>(row, "Name" + n);
            w.number = rowWidget<engine::Label>(row, "Number" + n);
            w.score = rowWidget<engine::Label>(row, "Score" + n);
            w.country = rowWidget<engine::Label>(row, "Country" + n);
            for (int s = 0; s < leaderboard::kStarsShown; ++s)
                w.stars[s] = &rowWidget<engine::UISprite>(row, "Star_" + std::to_string(s + 1) + n)
                                  ->gameObject();
            rows_.push_back(w);
        }
    }
    // Has to be true before ClickOnWorldRanking() below, which draws nothing otherwise.
    AllClickEvent = true;
    stopRoutine("WaitForServerResponse");
    ResponseFail = false;
    // Set once for all views, which from here on only show or hide the board.
    NoticeBoardText->get<engine::Label>()->text = kNoRecord;
    ClickOnWorldRanking();
}

// --- Selectors and tabs -------------------------------------------------------------------

void ScoreUI::ClickOnWorldRanking() {
    if (AllClickEvent) {
        showNotice();
        selectors("My_world_ranking_on", "top_ten_off");
        // Set before OnTodayClick(), which leads to SplitDataTodayWise(), where the view is picked
        // by it. Changing the ranking goes back to Today, whichever tab was open.
        TopIndex = int(leaderboard::Ranking::World);
        OnTodayClick();
    }
    // Outside the check, so a click during loading raises it too, as does the call from
    // InitRowObjects().
    state::SoundHandler::is_sound2 = true;
}

void ScoreUI::ClickOnTopTen() {
    if (AllClickEvent) {
        showNotice();
        selectors("My_world_ranking_off", "top_ten_on");
        TopIndex = int(leaderboard::Ranking::TopTen);
        OnTodayClick();
    }
    state::SoundHandler::is_sound2 = true;
}

void ScoreUI::OnTodayClick() {
    if (AllClickEvent) {
        tabs("today_selected", "week_unselected", "month_unselected");
        periodView(Period::Today);
    }
    state::SoundHandler::is_sound2 = true;
}

void ScoreUI::OnWeekClick() {
    if (AllClickEvent) {
        tabs("today_unselected", "week_selected", "month_unselected");
        periodView(Period::Week);
    }
    state::SoundHandler::is_sound2 = true;
}

void ScoreUI::OnMonthClick() {
    if (AllClickEvent) {
        tabs("today_unselected", "week_unselected", "month_selected");
        periodView(Period::Month);
    }
    state::SoundHandler::is_sound2 = true;
}

void ScoreUI::okButtonClick() {
    // Not held back by AllClickEvent: the player can leave while the download runs or after it has
    // failed.
    state::SoundHandler::is_sound2 = true;
    engine().loadScene(kMenuScene);
}

void ScoreUI::previousTab() {
    // The tabs do not wrap round: Month goes to Week, Week to Today, and Today is drawn again.
    if (period_ == Period::Month)
        OnWeekClick();
    else
        OnTodayClick();
}

void ScoreUI::nextTab() {
    // The mirror of previousTab(): Today goes to Week, Week to Month, and Month is drawn again.
    if (period_ == Period::Today)
        OnWeekClick();
    else
        OnMonthClick();
}

void ScoreUI::otherSelector() {
    if (TopIndex == int(leaderboard::Ranking::TopTen))
        ClickOnWorldRanking();
    else
        ClickOnTopTen();
}

void ScoreUI::selectors(const char* world, const char* topTen) {
    setSprite(obj_myWorldRanking, world);
    setSprite(obj_topTenPlayers, topTen);
}

void ScoreUI::tabs(const char* today, const char* week, const char* month) {
    showNotice();
    setSprite(obj_TodayBar, today);
    setSprite(obj_WeekBar, week);
    setSprite(obj_MonthBar, month);
    for (int r = 0; r < DL; ++r) {
        Strip[size_t(r)]->setActive(true);
        // Clears the highlight of the player's own row from the last view; fillRows() sets it but
        // does not take it away.
        rows_[size_t(r)].background->setSprite("strip_unselected");
    }
}

void ScoreUI::showNotice() {
    NoticeBoardText->setActive(true);
}

void ScoreUI::notice(const std::string& text) {
    NoticeBoardText->get<engine::Label>()->text = text;
    showNotice();
}

// --- Views ------------------------------------------------------------------------------

void ScoreUI::periodView(Period period) {
    // Kept for previousTab() and nextTab(), which step from the period last shown.
    period_ = period;
    switch (period) {
        case Period::Today:
            SplitDataTodayWise();
            break;
        case Period::Week:
            SplitDataWeekWise();
            break;
        case Period::Month:
            SplitDataMonthWise();
            break;
    }
}

void ScoreUI::SplitDataTodayWise() {
    // Any value other than TopTen counts as the world ranking, here, in the week and month
    // versions and in otherSelector().
    if (TopIndex == int(leaderboard::Ranking::TopTen))
        SplitDataTodayWise_TopTenRanking();
    else
        SplitDataTodayWise_WorldRanking(DeviceUniqueID);
}

void ScoreUI::SplitDataWeekWise() {
    if (TopIndex == int(leaderboard::Ranking::TopTen))
        SplitDataWeekWise_TopTenRanking();
    else
        SplitDataWeekWise_WorldRanking(DeviceUniqueID);
}

void ScoreUI::SplitDataMonthWise() {
    if (TopIndex == int(leaderboard::Ranking::TopTen))
        SplitDataMonthWise_TopTenRanking();
    else
        SplitDataMonthWise_WorldRanking(DeviceUniqueID);
}

void ScoreUI::SplitDataTodayWise_TopTenRanking() {
    topTen(Period::Today);
}
void ScoreUI::SplitDataWeekWise_TopTenRanking() {
    topTen(Period::Week);
}
void ScoreUI::SplitDataMonthWise_TopTenRanking() {
    topTen(Period::Month);
}

void ScoreUI::SplitDataTodayWise_WorldRanking(const std::string& UID) {
    // The rows are already drawn when this returns; what is left is to keep the period's own
    // results.
    auto v = worldRanking(Period::Today, UID);
    showtoday_worldranking = v.ownInWindow;
    today_IndexPosition = v.firstShown;
}

void ScoreUI::SplitDataWeekWise_WorldRanking(const std::string& UID) {
    CalculateStartPoint(currentDate);
    auto v = worldRanking(Period::Week, UID);
    ShowDataWeek = v.ownInWindow;
    week_PositionIndex = v.firstShown;
}

void ScoreUI::SplitDataMonthWise_WorldRanking(const std::string& UID) {
    auto v = worldRanking(Period::Month, UID);
    ShowDataMonth = v.ownInWindow;
    month_PositionIndex = v.firstShown;
}

// For a date whose weekday number is 3, StartPoint becomes 0 and Endpoint 3.
void ScoreUI::CalculateStartPoint(const engine::DateTime& DOW) {
    StartPoint = 0;
    Endpoint = leaderboard::BoardClock::at(DOW).weekday;
}

void ScoreUI::topTen(Period period) {
    fillRows(leaderboard::topTenView(records_, period, clock_));
}

// Computes the view, copies its side results into members and draws it. The view is returned so
// that the caller can store the values belonging to its period.
leaderboard::BoardView ScoreUI::worldRanking(Period period, const std::string& uid) {
    leaderboard::BoardView v = leaderboard::worldRankingView(records_, period, clock_, uid);
    temp_DataLine.clear();
    // kept holds indices into records_, so the lines come out in the view's order.
    for (size_t i : v.kept)
        temp_DataLine.push_back(records_[i].text);
    MyPositionIndex = v.myPosition;
    check_caldays = std::to_string(v.ownAge);
    fillRows(v);
    return v;
}

// r is both the next free row and the number filled so far. With DL at 5 and a view of 3 rows,
// rows 0 to 2 are filled and rows 3 and 4 hidden.
void ScoreUI::fillRows(const leaderboard::BoardView& view) {
    int r = 0;
    for (const leaderboard::ViewRow& row : view.rows) {
        // A view longer than the rows built is cut off here, as a further r would index past rows_
        // and Strip.
        if (r >= DL) break;
        // The rank shown is the view's and not r + 1, since a view need not begin at the first
        // place.
        fillRow(r, records_[row.record], row.rank);
        if (row.own) rows_[size_t(r)].background->setSprite("strip_selected");
        ++r;
    }
    hideRowsFrom(r);
    // The notice ("No Record Found") stays up only while the view has no row.
    if (r > 0) NoticeBoardText->setActive(false);
}

void ScoreUI::fillRow(int r, const leaderboard::BoardRecord& record, int rank) {
    RowWidgets& w = rows_[size_t(r)];
    Strip[size_t(r)]->setActive(true);
    // An icon the game does not have gets one at random, drawn anew at every fill.
    int icon = record.icon >= 1 && record.icon <= 10 ? record.icon : engine().random().range(1, 11);
    w.icon->setSprite("character_" + std::to_string(icon));
    CheckStars(record.stars, r);
    w.name->text = leaderboard::fitToColumns(record.name, kNameColumns);
    w.number->text = std::to_string(rank);
    w.score->text = record.score;
    w.country->text = leaderboard::countryShown(record);
    // This member and caldays are overwritten by each row, so after a fill they describe the last
    // row drawn. A date that cannot be parsed gives a default DateTime.
    changeDate = leaderboard::parseRecordDate(record.date).value_or(engine::DateTime{});
    caldays = std::to_string(leaderboard::ageOf(record, currentDate).days);
}

void ScoreUI::hideRowsFrom(int r) {
    // Called with the count of filled rows: 0 hides the whole list, DL hides nothing.
    for (; r < DL; ++r)
        Strip[size_t(r)]->setActive(false);
}

void ScoreUI::CheckStars(int s, int i) {
    if (i < 0 || i >= DL) return;
    const int lit = leaderboard::starsLit(s);
    // Stars are switched off as well as on because the row may still show another record's: with
    // lit at 2, stars 0 and 1 are on and the rest off.
    for (int k = 0; k < leaderboard::kStarsShown; ++k)
        rows_[size_t(i)].stars[k]->setActive(k < lit);
}
