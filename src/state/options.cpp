/*
 * Reads and writes integer options so that callers get a value within the option's range, whatever
 * the settings hold. read falls back to the default and leaves the stored value as it is; write
 * clamps.
 */
#include "state/options.h"

#include <algorithm>
#include <variant>

#include "platform/core/log.h"
#include "platform/settings/setting_value.h"
#include "platform/settings/settings.h"

namespace options {

int read(const engine::Settings& prefs, const Option& o) {
    const engine::SettingValue* v = prefs.find(o.key);
    if (!v) return o.fallback;
    const int* n = std::get_if<int>(v);
    if (n && *n >= o.lowest && *n <= o.highest) return *n;
    // Options may be read often; firstReport keeps the warning from repeating for the same key.
    if (prefs.firstReport(o.key)) {
        if (n)
            engine::log::warn("stored option ", o.key, " = ", *n, " is not from ", o.lowest, " to ",
                              o.highest, "; using ", o.fallback);
        else
            engine::log::warn("stored option ", o.key, " is a text, not a number from ", o.lowest,
                              " to ", o.highest, "; using ", o.fallback);
    }
    return o.fallback;
}

void write(engine::Settings& prefs, const Option& o, int value) {
    // 130 for kMusic is stored as 100. The step is not applied: 55 stays 55.
    prefs.setInt(o.key, std::clamp(value, o.lowest, o.highest));
}

bool stored(const engine::Settings& prefs, const Option& o) {
    return prefs.hasKey(o.key);
}

}  // namespace options
