/*
 * Builds the whole answer in one growing string; appendField strips separator characters from each
 * value, numbers included, and guarantees that something is written.
 */
#include "protocol/board_answer.h"

#include <string_view>

namespace protocol {
namespace {

void appendField(std::string& out, std::string_view value) {
    size_t start = out.size();
    for (char c : value)
        if (c != '#' && c != kRecordSeparator) out += c;
    // Comparing lengths also catches a value made only of separators: "#,#" appends nothing, so it
    // too gets the filler.
    if (out.size() == start) out += kEmptyField;
}

}  // namespace

std::string writeBoardAnswer(const std::vector<BoardRecord>& records) {
    if (records.empty()) return kNoData;
    std::string out;
    out.reserve(records.size() * 96);
    for (const BoardRecord& r : records) {
        // Testing for empty text is enough to spot the first record, because each field writes at
        // least one character.
        if (!out.empty()) out += kRecordSeparator;
        const std::string score = std::to_string(r.score), star = std::to_string(r.star),
                          icon = std::to_string(r.icon);
        const std::string_view fields[kBoardFields] = {score, r.name,    star,           icon,
                                                       r.uid, r.country, r.countryShort, r.date};
        for (int i = 0; i < kBoardFields; ++i) {
            if (i) out += kFieldSeparator;
            appendField(out, fields[i]);
        }
    }
    return out;
}

}  // namespace protocol
