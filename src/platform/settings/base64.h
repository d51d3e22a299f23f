#pragma once
// Standard Base64 (RFC 4648 alphabet, '=' padding), as the int-array settings use it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::base64 {

std::string encode(const std::vector<uint8_t>& bytes);

// Strict: length a multiple of 4, only alphabet characters, '=' only as the last one or two.
// On failure *why says what is wrong and where.
std::optional<std::vector<uint8_t>> decode(std::string_view text, std::string* why = nullptr);

}  // namespace engine::base64
