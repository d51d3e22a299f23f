#include "platform/settings/settings_batch.h"

namespace engine {

void SettingsBatch::merge(SettingsBatch&& later) {
    if (later.clearAll) {
        *this = std::move(later);
        return;
    }
    // Moves the nodes over: no key is copied.
    while (!later.changes.empty()) {
        auto result = changes.insert(later.changes.extract(later.changes.begin()));
        if (!result.inserted) result.position->second = std::move(result.node.mapped());
    }
}

}  // namespace engine
