#pragma once
// The form of one score submission, in the order the leaderboard server reads its fields.

#include <string>
#include <string_view>

#include "platform/net/form_encoding.h"

namespace leaderboard {

// 1 for 1-500 coins, 2 up to 1000, 3 up to 2000, 4 up to 4000, 5 above that and also for 0 or
// less.
int starRating(int coins);

// A score as the panel keeps it: a decimal integer, so it cannot carry a separator of the
// leaderboard's answer into a record.
bool validScoreText(std::string_view score);

struct ScoreEntry {
    std::string gameId, name, score, iconId, star, uid, date;
};

// gameid, name, score, iconid, star, uid, date.
engine::FormFields scoreForm(const ScoreEntry& entry);

}  // namespace leaderboard
