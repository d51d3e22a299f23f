#pragma once
// The text of a leaderboard download ("getscore.aspx"). The game reads it this way: "NA" or an
// empty text means no data; otherwise every "######" becomes ",", every "###" is removed, the
// rest is split into records at "," and each record into fields at "##":
//   0 score, 1 name, 2 star, 3 icon, 4 uid, 5 country, 6 country short, 7 record date.
// So no field may hold "#" or ",", and no field may be empty: two empty fields side by side
// would write "######" and cut the record in two. An empty field is written as one space, which
// a board row shows as blank.

#include <cstdint>
#include <string>
#include <vector>

namespace protocol {

inline constexpr const char* kNoData = "NA";
inline constexpr char kRecordSeparator = ',';
inline constexpr const char* kFieldSeparator = "##";
inline constexpr const char* kFieldsMarker = "######";  // read as a record separator
inline constexpr const char* kDropped = "###";          // removed before splitting
inline constexpr const char* kEmptyField = " ";
inline constexpr int kBoardFields = 8;

struct BoardRecord {
    int64_t score = 0;
    std::string name;
    int star = 0;
    int icon = 0;
    std::string uid;  // the asking device's own uid, or a stand-in for another device's
    std::string country;
    std::string countryShort;
    std::string date;  // the record date text as the game sent it
};

// The whole answer: kNoData for no records, else the records in the order given. Characters
// that would break the grammar ("#", ",") are dropped from text fields, so a bad value can spoil
// at most its own field, never the board.
std::string writeBoardAnswer(const std::vector<BoardRecord>& records);

}  // namespace protocol
