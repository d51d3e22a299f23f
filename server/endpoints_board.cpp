// The leaderboard: a submission from the game's panel, and the download of a game's records.
#include "board_cache.h"
#include "country.h"
#include "endpoints.h"
#include "fields.h"
#include "protocol/player_name.h"
#include "protocol/record_date.h"
#include "protocol/submission.h"

namespace server {
namespace {

// 86,400 seconds of 1,000,000 microseconds each.
constexpr int64_t kMicrosPerDay = 86'400'000'000;

// The result refers into the form, so the caller must keep the form alive while using it.
const std::string& gameField(const Form& form, const Config& config) {
    const std::string& game = field(form, "gameid");
    if (!config.knowsGame(game)) throw Refusal(400, "gameid: unknown game");
    return game;
}

}  // namespace

// Applies the rate limits, checks the fields one by one into a row, and stores the row last. A
// field that fails throws, so no partial record is written.
void saveScore(Call& call, const Reply& reply) {
    std::string address = call.service.clientAddress(call.request, call.config);
    // Counted before anything is checked, so a flood of bad posts is limited too.
    if (auto wait = call.service.limitSubmission("a:" + address, call.config))
        return reply(tooMany(*wait));
    Form form = formOf(call.request);
    // Looked up with find, because a missing uid must not throw yet; uidField refuses it below.
    // The "a:" and "u:" prefixes keep an address and a uid with the same text from sharing one
    // limit.
    if (const std::string* uid = form.find("uid"))
        if (auto wait = call.service.limitSubmission("u:" + *uid, call.config))
            return reply(tooMany(*wait));

    ScoreRow row;
    row.gameId = gameField(form, call.config);
    row.name = field(form, "name");
    if (auto why = protocol::nameProblem(row.name)) throw Refusal(400, "name: " + *why);
    row.score = integerField(form, "score", protocol::kMinScore, protocol::kMaxScore);
    row.icon = int(integerField(form, "iconid", protocol::kMinIcon, protocol::kMaxIcon));
    row.star = int(integerField(form, "star", protocol::kMinStar, protocol::kMaxStar));
    row.uid = uidField(form, "uid");
    row.dateText = field(form, "date");
    auto date = protocol::parseRecordDate(row.dateText);
    if (!date) throw Refusal(400, "date: not a date as \"MM/dd/yyyy HH:mm:ss\"");
    // The day comes from the date the client sent, while receivedAt comes from the server's clock.
    row.day = date->dayNumber();
    row.receivedAt = call.service.now();
    // Uses the same client address as the rate limit. An address in none of the ranges leaves both
    // country fields empty.
    Country country = countryOf(address, call.config.countries);
    row.country = country.name;
    row.countryShort = country.shortForm;

    Response r;
    r.body = "ok";
    r.logNote = "uid=" + call.hash.short_(row.uid);
    Service& service = call.service;
    service.storage.saveScore(
        row, service.answerWhenCommitted(call, reply, std::move(r),
                                         [&service] { service.metrics.recordSaved(); }));
}

// Fetches one ranking per game through the board cache and tailors it to the asking device at the
// end, so the cached object does not depend on the uid.
Response getScore(Call& call) {
    Form form = formOf(call.request);
    const std::string& game = gameField(form, call.config);
    const std::string& uid = uidField(form, "uid");
    int64_t now = call.service.now();
    // The cache time is passed in microseconds like `now`: 2000 ms becomes 2,000,000. The lambda
    // builds a ranking from the records of the last windowDays days, at most maxRecords of them.
    // The shared pointer keeps this ranking alive for the request even if the cache lets go of it.
    auto ranking = call.service.board.get(game, now, call.config.boardCacheMs * 1000, [&] {
        return std::make_shared<const Ranking>(
            call.service.storage.ranking(game, now - call.config.windowDays * kMicrosPerDay,
                                         call.config.maxRecords),
            call.hash, now);
    });
    Response r;
    // Only the asking device sees its own identifier; every other row carries its hash.
    r.body = ranking->answerFor(uid);
    r.logNote = "uid=" + call.hash.short_(uid) + " records=" + std::to_string(ranking->rows.size());
    return r;
}

}  // namespace server
