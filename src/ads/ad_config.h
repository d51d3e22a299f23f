#pragma once
// The maker's server answers each configuration request with ad network ids, best first:
// "3#5" for banners and rewarded videos, "3#1#5~1" for interstitials (the ids, '~', and how an
// interstitial is served). These read the answers exactly as the game always has, including its
// partial lists, and drop the ids a format cannot use.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ads {

// A decimal integer with white space around it allowed, as the game's number parsing reads it;
// nothing for anything else (also for a value outside int).
std::optional<int> parseInt(std::string_view text);

// Appends the ids of "3#1#5" to list, in order, up to the first piece that is not a number.
void parseIds(std::string_view text, std::vector<int>& list);

// An interstitial answer: the type after the last '~' into type and the ids before the first
// '~' into list. Nothing is used when the type does not parse; an answer without '~' is a type
// alone. Returns whether the type was read.
bool parseInterstitial(std::string_view text, int& type, std::vector<int>& list);

// Removes every id that supported does not hold; the others keep their order and repeats.
void removeUnsupported(std::vector<int>& list, std::span<const int> supported);

}  // namespace ads
