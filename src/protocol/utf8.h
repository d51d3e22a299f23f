#pragma once
// The little UTF-8 the name rule needs, without the engine's text helpers.

#include <cstddef>
#include <string_view>

namespace protocol {

// Well-formed UTF-8: no cut or overlong sequence, no surrogate, nothing above U+10FFFF.
bool validUtf8(std::string_view text);
// Code points of valid UTF-8 text.
size_t utf8Length(std::string_view text);

}  // namespace protocol
