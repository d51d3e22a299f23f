#pragma once
// The ranges of one score submission's fields ("gameid", "name", "score", "iconid", "star",
// "uid", "date"). The game never sends anything outside them; the server refuses it.

#include <cstdint>

namespace protocol {

inline constexpr int64_t kMinScore = 0;
inline constexpr int64_t kMaxScore = 1'000'000'000;
inline constexpr int kMinIcon = 1, kMaxIcon = 10;  // sprites "character_1" ... "character_10"
inline constexpr int kMinStar = 1, kMaxStar = 5;
// A device identifier: the game makes a short random one; a longer one is not ours.
inline constexpr int kMaxUidBytes = 64;

}  // namespace protocol
