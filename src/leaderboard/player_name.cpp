/*
 * Checks a player name and returns the first problem as a phrase for a message, or nothing when
 * the name passes. UTF-8 validity is tested before the length, since characters are counted, not
 * bytes.
 */
#include "leaderboard/player_name.h"

#include <cstring>

#include "platform/ui/text_field.h"

namespace leaderboard {

std::optional<std::string> nameProblem(const std::string& name) {
    if (name.empty()) return "it is empty";
    if (!engine::validUtf8(name)) return "it is not UTF-8 text";
    for (const char* c = kNameForbidden; *c; ++c)
        if (name.find(*c) != std::string::npos) return std::string("it contains \"") + *c + "\"";
    size_t length = engine::utf8Length(name);
    if (length > size_t(kMaxNameLength))
        return "it has " + std::to_string(length) + " characters, at most " +
               std::to_string(kMaxNameLength) + " are allowed";
    return std::nullopt;
}

}  // namespace leaderboard
