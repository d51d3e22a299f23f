#pragma once
// Int arrays stored as one string: the Base64 text of a type byte (1 = int array) followed by
// each element as 4 bytes, little-endian two's complement. This is the form the game's saved
// data has always used, so it must not change.

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Settings;

void setIntArray(Settings& settings, std::string_view key, const std::vector<int>& values);

// nullopt when the key is missing or does not hold an int array in the form above; a bad value
// is logged once, with the key and what is wrong.
std::optional<std::vector<int>> getIntArray(const Settings& settings, std::string_view key);

}  // namespace engine
