#pragma once
// The colliders a mover touched after its last step, so that only new touches call the enter
// callbacks. Colliders are remembered by physics id: one switched off and on again is new.

#include <cstdint>
#include <vector>

namespace engine {

class Collider;

struct ColliderTouch {
    Collider* collider = nullptr;
    uint64_t id = 0;  // the collider's physics id when it was seen
};

class TouchMemory {
  public:
    // Remembers `touchingNow` and returns those of `touchedDuring` that were not touching before.
    std::vector<ColliderTouch> update(const std::vector<ColliderTouch>& touchedDuring,
                                      const std::vector<ColliderTouch>& touchingNow);
    void clear() { ids_.clear(); }

  private:
    std::vector<uint64_t> ids_;
};

}  // namespace engine
