#pragma once
// Values quoted in messages, cut short: a message names what is wrong without repeating a
// megabyte of it.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace app {

// A text in quotes, cut after about `most` characters: "abc" or "abcdef..." (1200 characters).
std::string excerpt(std::string_view text, size_t most = 60);
// A JSON value as written, cut the same way.
std::string jsonExcerpt(const nlohmann::json& value, size_t most = 60);

}  // namespace app
