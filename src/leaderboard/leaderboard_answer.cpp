/*
 * Turns the leaderboard server's text answer into records, or into a failure that says why.
 * parseBoardAnswer() first reduces the text to one separator between records, then splits it into
 * records and fields and checks the numbers. Each record also keeps its whole line, which
 * ownRecord() searches for a player's id.
 */
#include "leaderboard/leaderboard_answer.h"

#include <charconv>
#include <optional>

#include "protocol/board_answer.h"

namespace leaderboard {
namespace {

constexpr std::string_view kRecordBreak = protocol::kFieldsMarker, kDropped = protocol::kDropped,
                           kField = protocol::kFieldSeparator;
constexpr char kRecord = protocol::kRecordSeparator;
constexpr size_t kFieldsNeeded = protocol::kBoardFields;

// The search resumes behind each hit in the source, so inserted text is not scanned again. An
// empty from would never advance.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    for (size_t hit; (hit = text.find(from, at)) != std::string::npos; at = hit + from.size())
        out.append(text, at, hit - at).append(to);
    out.append(text, at);
    return out;
}

// Yields one piece more than there are separators; empty pieces are kept, so field positions hold,
// and empty text gives one empty piece.
std::vector<std::string> split(std::string_view text, std::string_view by) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t hit; (hit = text.find(by, at)) != std::string_view::npos; at = hit + by.size())
        out.emplace_back(text.substr(at, hit - at));
    out.emplace_back(text.substr(at));
    return out;
}

// A whole decimal integer with an optional sign, in int range.
std::optional<int> decimal(std::string_view s) {
    // std::from_chars takes a leading "-" but no "+", so the plus is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The end check refuses trailing characters, as in "12a"; the error code covers values outside
    // int.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::string numbered(size_t record, const std::string& what) {
    // Counts from 1 for the reader: index 0 is reported as "record 1".
    return "record " + std::to_string(record + 1) + ": " + what;
}

}  // namespace

BoardAnswer parseBoardAnswer(std::string_view text) {
    if (text.empty()) return AnswerFailure{"the answer is empty"};
    if (text == protocol::kNoData) return AnswerFailure{"the server has no records (\"NA\")"};
    std::string joined = replaceAll(
        replaceAll(std::string(text), kRecordBreak, std::string_view(&kRecord, 1)), kDropped, "");
    std::vector<BoardRecord> records;
    std::vector<std::string> lines = split(joined, std::string_view(&kRecord, 1));
    records.reserve(lines.size());
    // The first bad record fails the whole answer, and the records read so far are dropped.
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> f = split(lines[i], kField);
        if (f.size() < kFieldsNeeded)
            return AnswerFailure{numbered(i, "has " + std::to_string(f.size()) + " fields of the " +
                                                 std::to_string(kFieldsNeeded) + " needed")};
        auto stars = decimal(f[2]), icon = decimal(f[3]);
        if (!stars) return AnswerFailure{numbered(i, "the stars \"" + f[2] + "\" are no number")};
        if (!icon) return AnswerFailure{numbered(i, "the icon \"" + f[3] + "\" is no number")};
        // The fields in f are copies, so moving the line away does not affect them.
        records.push_back({.text = std::move(lines[i]),
                           .score = f[0],
                           .name = f[1],
                           .stars = *stars,
                           .icon = *icon,
                           .country = f[5],
                           .countryShort = f[6],
                           .date = f[7]});
    }
    return records;
}

bool ownRecord(const BoardRecord& record, std::string_view uid) {
    // With a separator on both sides, the id must fill a whole field: "12" does not match a field
    // "123".
    std::string needle;
    needle.append(kField).append(uid).append(kField);
    return record.text.find(needle) != std::string::npos;
}

}  // namespace leaderboard
