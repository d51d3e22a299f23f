#pragma once
// The unlock table "LevelArray": 25 ints, element k not 0 opens level k + 1.

#include <optional>
#include <vector>

namespace engine {
class Settings;
}

namespace progress {

constexpr int kLevels = 25;
inline constexpr const char* kLevelArrayKey = "LevelArray";
// Where a stored table that cannot be used is kept before the fresh one replaces it.
inline constexpr const char* kUnreadableKey = "LevelArray.unreadable";

// The stored table, or nothing when it is missing or unusable (not decodable, or another
// length than 25). An unusable one is reported once and kept under kUnreadableKey (or
// kUnreadableKey + ".2", ... when that holds another), so writing the fresh table loses
// nothing; the player then keeps level 1.
std::optional<std::vector<int>> readLevelArray(engine::Settings& prefs);
void writeLevelArray(engine::Settings& prefs, const std::vector<int>& levels);
std::vector<int> freshLevelArray();  // only level 1 open

}  // namespace progress
