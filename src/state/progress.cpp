#include "state/progress.h"

#include <string>

#include "platform/core/log.h"
#include "platform/settings/int_array.h"
#include "platform/settings/settings.h"

namespace progress {
namespace {

// Copies the stored value to the first free spare key (or the one that already holds it).
void keepAside(engine::Settings& prefs) {
    const engine::SettingValue* value = prefs.find(kLevelArrayKey);
    if (!value) return;  // unreadable in the file itself: the store cannot copy it
    for (int n = 1;; ++n) {
        std::string key = std::string(kUnreadableKey) + (n == 1 ? "" : "." + std::to_string(n));
        const engine::SettingValue* spare = prefs.find(key);
        if (spare && *spare == *value) return;
        if (spare || prefs.hasKey(key)) continue;
        if (const int* i = std::get_if<int>(value))
            prefs.setInt(key, *i);
        else
            prefs.setString(key, std::get<std::string>(*value));
        engine::log::warn("stored \"", kLevelArrayKey, "\" cannot be used; it is kept as \"", key,
                          "\" and the unlock table starts afresh");
        return;
    }
}

}  // namespace

std::optional<std::vector<int>> readLevelArray(engine::Settings& prefs) {
    auto levels = engine::getIntArray(prefs, kLevelArrayKey);  // says why it cannot decode
    if (levels && levels->size() == size_t(kLevels)) return levels;
    if (!prefs.hasKey(kLevelArrayKey)) return std::nullopt;
    if (levels && prefs.firstReport(kLevelArrayKey))
        engine::log::warn("stored \"", kLevelArrayKey, "\" has ", levels->size(),
                          " elements instead of ", kLevels, "; it is read as missing");
    keepAside(prefs);
    return std::nullopt;
}

void writeLevelArray(engine::Settings& prefs, const std::vector<int>& levels) {
    engine::setIntArray(prefs, kLevelArrayKey, levels);
}

std::vector<int> freshLevelArray() {
    std::vector<int> v(kLevels, 0);
    v[0] = 1;
    return v;
}

}  // namespace progress
