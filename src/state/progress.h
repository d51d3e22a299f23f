#pragma once
// The unlock table "LevelArray": 25 ints, element k not 0 opens level k + 1.

#include <optional>
#include <vector>

namespace engine {
class Settings;
}

namespace progress {

constexpr int kLevels = 25;

// The stored table, or nothing when it is missing or unusable (not decodable, or another
// length than 25: reported once, and then treated as missing so the player keeps level 1).
std::optional<std::vector<int>> readLevelArray(const engine::Settings& prefs);
void writeLevelArray(engine::Settings& prefs, const std::vector<int>& levels);
std::vector<int> freshLevelArray();  // only level 1 open

}  // namespace progress
