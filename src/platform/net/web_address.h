#pragma once
// Whether a text is a web address the game may hand to the player's browser: http or https, a
// host, and no spaces or control characters that could smuggle in a second argument.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Why url must not be opened, or nothing when it is a plain http or https address.
std::optional<std::string> webAddressProblem(std::string_view url);

}  // namespace engine
