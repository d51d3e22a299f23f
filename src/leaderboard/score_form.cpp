/*
 * Rates coins in stars, checks score text and lays out the submission's fields in their fixed
 * order.
 */
#include "leaderboard/score_form.h"

namespace leaderboard {

int starRating(int coins) {
    struct Band {
        int upTo, stars;
    };
    // Bands must stay in ascending order, as the first match wins: 1000 gives 2 stars, 1001 gives
    // 3.
    static constexpr Band kBands[] = {{500, 1}, {1000, 2}, {2000, 3}, {4000, 4}};
    if (coins < 1) return 5;
    for (const Band& b : kBands)
        if (coins <= b.upTo) return b.stars;
    return 5;
}

bool validScoreText(std::string_view score) {
    // One leading minus is allowed and not counted among the ten digits; "-" alone fails.
    if (!score.empty() && score.front() == '-') score.remove_prefix(1);
    if (score.empty() || score.size() > 10) return false;
    for (char c : score)
        if (c < '0' || c > '9') return false;
    return true;
}

engine::FormFields scoreForm(const ScoreEntry& e) {
    return {{"gameid", e.gameId}, {"name", e.name}, {"score", e.score}, {"iconid", e.iconId},
            {"star", e.star},     {"uid", e.uid},   {"date", e.date}};
}

}  // namespace leaderboard
