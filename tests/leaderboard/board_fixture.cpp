/*
 * Builds the answers a test's server gives and drives one headless game against it. record() and
 * joinRecords() make the text, serve() starts the server that hands it out, and open() creates the
 * game and runs the first frame of a scene. From there frames(), key() and runUntil() advance the
 * game, while press() and the text and sprite readers act between frames. The device id and the
 * clock are fixed, so a record's age relative to kNow decides which day it belongs to.
 */
#include "board_fixture.h"

#include <chrono>
#include <thread>

#include "leaderboard/record_date.h"
#include "platform/ui/button.h"
#include "platform/ui/widgets.h"

namespace boardtest {

// Eight fields joined by "##": score, name, stars, icon, uid, country, country code, date. With
// hoursAgo 30 the date is Tuesday 09:00, since kNow is Wednesday 15:00.
std::string record(int score, const std::string& name, const std::string& uid, double hoursAgo,
                   int stars, int icon) {
    return std::to_string(score) + "##" + name + "##" + std::to_string(stars) + "##" +
           std::to_string(icon) + "##" + uid + "##India##IN##" +
           leaderboard::formatRecordDate(kNow.addSeconds(-hoursAgo * 3600));
}

std::string joinRecords(const std::vector<std::string>& records) {
    std::string out;
    for (const std::string& r : records)
        out += (out.empty() ? "" : "######") + r;
    return out;
}

// Scores fall by 10 from 10000, so index order is rank order: index 2 is "Player 3" with 9980. An
// own of -1 matches no index, and no record carries kUid.
std::string answerOfToday(int count, int own) {
    std::vector<std::string> v;
    for (int i = 0; i < count; ++i)
        v.push_back(record(10000 - 10 * i, "Player " + std::to_string(i + 1),
                           i == own ? kUid : "other-" + std::to_string(i)));
    return joinRecords(v);
}

BoardServer::BoardServer(std::string answer, int status, bool held) {
    HttpServer::answer("POST", "/getscore.aspx", status, std::move(answer));
    if (held) hold();
}

std::vector<std::string> BoardServer::bodies() const {
    std::vector<std::string> out;
    for (const support::Request& r : received())
        if (r.path == "/getscore.aspx") out.push_back(r.body);
    return out;
}

BoardGame::BoardGame() = default;
BoardGame::~BoardGame() = default;

// The game goes first because it may still hold a connection to the server. The next game() call
// builds a new one in the new folder.
void BoardGame::restart() {
    game_.reset();
    server_.reset();
    data_ = std::make_unique<settings_test::TempDir>();
}

BoardServer& BoardGame::serve(std::string answer, int status, bool held) {
    server_ = std::make_unique<BoardServer>(std::move(answer), status, held);
    return *server_;
}

// base counts only when no game exists yet; later calls return the same game until restart().
app::Game& BoardGame::game(const std::string& base) {
    if (!game_) {
        app::Options o;
        o.headless = true;
        o.dataDir = data_->path();
        o.server = base;
        o.seed = 7;
        // e() reaches through game_, so device and clock can be set only after this line, and
        // open() starts the scene after both.
        game_ = std::make_unique<app::Game>(o);
        e().device().uniqueIdentifier = kUid;
        e().clock().set(kNow);
    }
    return *game_;
}

void BoardGame::open(const std::string& base, const std::string& scene) {
    game(base);
    game_->start(scene);
    game_->frame();
}

ScoreUI& BoardGame::board() {
    auto* b = obj("UI Root").get<ScoreUI>();
    if (!b) throw std::runtime_error("no ScoreUI on \"UI Root\" in " + e().activeScene());
    return *b;
}

engine::GameObject& BoardGame::obj(const std::string& ref) {
    std::string why;
    engine::GameObject* o = e().resolve(ref, &why);
    if (!o) throw std::runtime_error(ref + ": " + why);
    return *o;
}

void BoardGame::frames(int n) {
    for (int i = 0; i < n; ++i)
        game_->frame();
}

// pred is tested before the first frame, so a condition that already holds costs none. The short
// sleep lets real time pass for the download.
bool BoardGame::runUntil(const std::function<bool()>& pred, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until) return false;
        game_->frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void BoardGame::press(const std::string& button) {
    auto& o = obj(button);
    auto* b = o.get<engine::Button>();
    if (!b || !b->clickable()) throw std::runtime_error(button + " is no clickable button");
    b->click();
}

// Both edges are queued before the one frame that reads them.
void BoardGame::key(const std::string& button) {
    e().input().queueButton(button, true);
    e().input().queueButton(button, false);
    frames(1);
}

void BoardGame::backKey() {
    e().input().queueBackKey();
    frames(1);
}

std::string BoardGame::text(const std::string& name) {
    auto* l = obj(name).get<engine::Label>();
    return l ? l->text : "<no label>";
}

std::string BoardGame::sprite(const std::string& name) {
    auto* s = obj(name).get<engine::UISprite>();
    return s ? s->spriteName : "<no sprite>";
}

}  // namespace boardtest
