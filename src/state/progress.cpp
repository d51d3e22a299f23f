#include "state/progress.h"

#include <set>
#include <string>

#include "platform/core/log.h"
#include "platform/settings/int_array.h"
#include "platform/settings/settings.h"

namespace progress {

std::optional<std::vector<int>> readLevelArray(const engine::Settings& prefs) {
    auto levels = engine::getIntArray(prefs, "LevelArray");
    if (!levels) return std::nullopt;
    if (levels->size() != size_t(kLevels)) {
        static std::set<size_t> reported;
        if (reported.insert(levels->size()).second)
            engine::log::warn("stored \"LevelArray\" has ", levels->size(), " elements instead of ",
                              kLevels, "; it is read as missing");
        return std::nullopt;
    }
    return levels;
}

void writeLevelArray(engine::Settings& prefs, const std::vector<int>& levels) {
    engine::setIntArray(prefs, "LevelArray", levels);
}

std::vector<int> freshLevelArray() {
    std::vector<int> v(kLevels, 0);
    v[0] = 1;
    return v;
}

}  // namespace progress
