#pragma once
// The leaderboard server's answer to "getscore.aspx": every record of the game, already in
// ranking order (the screen never sorts). Its grammar: each "######" stands for ",", every "###"
// is dropped, "," separates records and "##" separates the fields of a record:
//   0 score, 1 name, 2 stars, 3 icon, 4 uid, 5 country, 6 short country, 7 date, (more ignored).
// One record that breaks the grammar fails the whole answer, as "NA" and an empty text do.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace leaderboard {

struct BoardRecord {
    std::string text;  // the whole record, fields joined by "##" (how the player's own is found)
    std::string score, name;
    int stars = 0, icon = 0;
    std::string country, countryShort, date;
};

// Why an answer gives no records, for the log.
struct AnswerFailure {
    std::string why;
};

using BoardAnswer = std::variant<std::vector<BoardRecord>, AnswerFailure>;

BoardAnswer parseBoardAnswer(std::string_view text);

// The record is the one this device sent: its uid stands as a whole field, "##" + uid + "##".
bool ownRecord(const BoardRecord& record, std::string_view uid);

}  // namespace leaderboard
