#pragma once
// Player names come from other players' devices, in any script and any length. A board row has
// a fixed space for the name, so a long one is cut to the columns it may fill and ends with
// "…". Columns are counted as a terminal counts them (glibc's wcwidth): wide East Asian
// characters and emoji take two, combining marks none. Bytes that are not UTF-8 show as "�".

#include <string>
#include <string_view>

namespace leaderboard {

int displayColumns(std::string_view utf8);
// The name unchanged when it fits, else its longest start that fits with "…" after it.
std::string fitToColumns(std::string_view utf8, int columns);

}  // namespace leaderboard
