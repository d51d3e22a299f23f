#pragma once
// The game's way of reading a leaderboard answer, written out independently of the server so
// the tests can prove that what the server writes is read back field for field.

#include <string>
#include <vector>

namespace servertest {

// Records of fields, or nothing for "NA" / an empty answer.
std::vector<std::vector<std::string>> readBoard(std::string answer);

}  // namespace servertest
