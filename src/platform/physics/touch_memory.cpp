/*
 * Separates new touches from continuing ones by physics id, against the ids kept from the previous
 * update.
 */
#include "platform/physics/touch_memory.h"

#include <algorithm>

namespace engine {

std::vector<ColliderTouch> TouchMemory::update(const std::vector<ColliderTouch>& touchedDuring,
                                               const std::vector<ColliderTouch>& touchingNow) {
    auto known = [](const std::vector<uint64_t>& ids, uint64_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    std::vector<ColliderTouch> entered;
    std::vector<uint64_t> seen;
    for (const ColliderTouch& t : touchedDuring) {
        if (known(ids_, t.id) || known(seen, t.id)) continue;
        seen.push_back(t.id);
        entered.push_back(t);
    }
    // Replaced only after the comparison. A collider passed through but not touched now is left
    // out, so meeting it again counts as new.
    ids_.clear();
    for (const ColliderTouch& t : touchingNow)
        if (!known(ids_, t.id)) ids_.push_back(t.id);
    return entered;
}

}  // namespace engine
