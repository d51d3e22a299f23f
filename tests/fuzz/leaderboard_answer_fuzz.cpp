// The leaderboard's answer as the screen reads it. Any text gives records or a failure, never a
// crash. The records hold together (the fields are the record's text cut at "##", the player's
// own is found by its uid field), go through all six views, and a row's cut name fits its box.
// Records made of the same bytes, written as the server writes them, read back field for field.
// fuzz-link: plimbo_leaderboard
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "leaderboard/ScoreUI.h"
#include "leaderboard/leaderboard_answer.h"
#include "leaderboard/leaderboard_views.h"
#include "leaderboard/name_fit.h"
#include "protocol/board_answer.h"

namespace {

using leaderboard::BoardRecord;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// Field n of a record's text, which has at least n + 1 of them.
std::string field(std::string_view text, int n) {
    size_t from = 0;
    for (int i = 0; i < n; ++i) {
        size_t at = text.find("##", from);
        check(at != std::string_view::npos);
        from = at + 2;
    }
    return std::string(text.substr(from, text.find("##", from) - from));
}

void checkView(const leaderboard::BoardView& v, size_t records) {
    check(v.rows.size() <= size_t(leaderboard::kBoardRows));
    int lastRank = 0, own = 0;
    for (const leaderboard::ViewRow& row : v.rows) {
        check(row.record < records);
        check(row.rank > lastRank);
        lastRank = row.rank;
        own += row.own;
    }
    check(own <= 1);
}

void readRecords(const std::vector<BoardRecord>& records) {
    for (const BoardRecord& r : records) {
        check(field(r.text, 0) == r.score && field(r.text, 1) == r.name &&
              field(r.text, 5) == r.country && field(r.text, 6) == r.countryShort &&
              field(r.text, 7) == r.date);
        check(leaderboard::ownRecord(r, field(r.text, 4)));
        check(leaderboard::displayColumns(leaderboard::fitToColumns(
                  r.name, ScoreUI::kNameColumns)) <= ScoreUI::kNameColumns);
        (void)leaderboard::countryShown(r);
        check(leaderboard::starsLit(r.stars) >= 1 &&
              leaderboard::starsLit(r.stars) <= leaderboard::kStarsShown);
    }
    const auto clock =
        leaderboard::BoardClock::at(engine::DateTime::fromFields(2026, 3, 4, 15, 0, 0));
    const std::string uid = records.empty() ? "" : field(records[0].text, 4);
    for (auto period :
         {leaderboard::Period::Today, leaderboard::Period::Week, leaderboard::Period::Month}) {
        checkView(leaderboard::topTenView(records, period, clock), records.size());
        checkView(leaderboard::worldRankingView(records, period, clock, uid), records.size());
    }
}

// What a field reads back as once the server has written it.
std::string written(std::string_view value) {
    std::string out;
    for (char c : value)
        if (c != '#' && c != ',') out += c;
    return out.empty() ? protocol::kEmptyField : out;
}

// The input's lines, five text fields a record, with numbers made from them, through the
// server's writer.
void roundTrip(std::string_view text) {
    std::vector<std::string> lines;
    for (size_t at = 0;;) {
        size_t end = text.find('\n', at);
        lines.emplace_back(text.substr(at, end - at));
        if (end == std::string_view::npos) break;
        at = end + 1;
    }
    std::vector<protocol::BoardRecord> sent;
    for (size_t i = 0; i + 5 <= lines.size(); i += 5) {
        protocol::BoardRecord r{.score = int64_t(lines[i].size()) * 1'000'003 - 7,
                                .name = lines[i],
                                .star = int(lines[i + 1].size()) - 3,
                                .icon = lines[i + 1].empty() ? 0 : int(int8_t(lines[i + 1][0])),
                                .uid = lines[i + 1],
                                .country = lines[i + 2],
                                .countryShort = lines[i + 3],
                                .date = lines[i + 4]};
        sent.push_back(r);
    }
    auto answer = leaderboard::parseBoardAnswer(protocol::writeBoardAnswer(sent));
    auto* got = std::get_if<std::vector<BoardRecord>>(&answer);
    check(got ? got->size() == sent.size() : sent.empty());
    if (!got) return;
    for (size_t i = 0; i < sent.size(); ++i) {
        const BoardRecord& r = (*got)[i];
        const protocol::BoardRecord& s = sent[i];
        check(r.score == std::to_string(s.score) && r.stars == s.star && r.icon == s.icon);
        check(r.name == written(s.name) && r.country == written(s.country) &&
              r.countryShort == written(s.countryShort) && r.date == written(s.date));
        check(leaderboard::ownRecord(r, written(s.uid)));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto answer = leaderboard::parseBoardAnswer(text);
    if (auto* records = std::get_if<std::vector<BoardRecord>>(&answer))
        readRecords(*records);
    else
        check(!std::get<leaderboard::AnswerFailure>(answer).why.empty());
    roundTrip(text);
    return 0;
}
