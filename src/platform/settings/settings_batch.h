#pragma once
// The changes of one or more frames, as the writer thread commits them in one transaction.

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/settings/setting_value.h"

namespace engine {

struct SettingsBatch {
    // Everything stored before is dropped first (deleteAll).
    bool clearAll = false;
    // Key -> new value, or nullopt when the key was deleted.
    std::unordered_map<std::string, std::optional<SettingValue>, SettingKeyHash, std::equal_to<>>
        changes;

    bool empty() const { return !clearAll && changes.empty(); }
    // Folds a later batch into this one, so that the result is the state after both.
    void merge(SettingsBatch&& later);
};

}  // namespace engine
