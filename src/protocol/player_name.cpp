/*
 * Runs the checks in a fixed order and reports the first that fails, as a phrase that can follow
 * the name.
 */
#include "protocol/player_name.h"

#include "protocol/utf8.h"

namespace protocol {

std::optional<std::string> nameProblem(std::string_view name) {
    if (name.empty()) return "it is empty";
    if (!validUtf8(name)) return "it is not UTF-8 text";
    for (const char* c = kNameForbidden; *c; ++c)
        if (name.find(*c) != std::string::npos) return std::string("it contains \"") + *c + "\"";
    // The byte must be unsigned: parts of multi-byte characters are 0x80 or more, and as negative
    // chars they would pass for control characters.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F) return "it contains a control character";
    size_t length = utf8Length(name);
    if (length > size_t(kMaxNameLength))
        return "it has " + std::to_string(length) + " characters, at most " +
               std::to_string(kMaxNameLength) + " are allowed";
    return std::nullopt;
}

}  // namespace protocol
