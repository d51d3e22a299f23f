#pragma once
// What a leaderboard name may be. The server's answer joins a record's fields with "##" and
// records with ",", so a name holding "#" or "," (or an empty one, which makes "####") would
// break the board of every player; control characters would break a board row. Names are also
// kept short enough for a row. The game checks a name before sending it, the server again
// before storing it.

#include <optional>
#include <string>
#include <string_view>

namespace protocol {

// The stored name before the player chose one.
inline constexpr const char* kNoName = "Enter Name";
inline constexpr int kMaxNameLength = 24;  // characters (UTF-8 code points)
inline constexpr const char* kNameForbidden = "#,";

// Why the name cannot go to the leaderboard, or nothing when it can.
std::optional<std::string> nameProblem(std::string_view name);

}  // namespace protocol
