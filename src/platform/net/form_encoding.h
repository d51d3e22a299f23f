#pragma once
// The application/x-www-form-urlencoded body of a form post, as browsers send it.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using FormFields = std::vector<std::pair<std::string, std::string>>;

// The bytes of one name or value: ASCII letters, digits and "*-._" stay, a space becomes "+",
// every other byte (UTF-8 sequences included) becomes %XX in upper-case hex.
std::string formEscape(std::string_view s);

// name=value pairs joined by "&", in the order given.
std::string formEncode(const FormFields& fields);

}  // namespace engine
