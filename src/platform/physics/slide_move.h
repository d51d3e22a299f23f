#pragma once
// The move of a box through solid boxes, as a pure step: box, wanted displacement and the solids
// near it go in; the displacement made, the sides that touched and the solids touched come out.
// Both the character controller and the rigid bodies use it, and tests drive it without a scene.
//
// The move is made along x, then along y. Each leg stops `skin` short of the first solid ahead,
// so a box resting on the ground hangs a skin above it and never overlaps a ground box on the
// cross axis: running over the seam between two boxes of the same height touches no side.
// A solid the box already overlaps does not block it (it can move out).

#include <array>
#include <cstdint>
#include <span>

#include "platform/physics/box2.h"
#include "platform/physics/collision_flags.h"
#include "platform/physics/small_list.h"

namespace engine {

// Distances below this count as touching; big enough for float positions far along the track.
constexpr float kContactEpsilon = 1e-3f;

struct SlideSettings {
    float skin = 0;
    // Ledges up to this height above the box's bottom are climbed while grounded.
    float stepOffset = 0;
    bool grounded = false;
};

struct SlideContact {
    uint32_t solid = 0;  // index into the solids given
    Vec2 normal;         // from the solid towards the box
    Vec2 point;          // on the solid's face
};

struct SlideResult {
    Vec2 moved;
    CollisionFlags flags = CollisionFlags::None;
    SmallList<SlideContact, 4> contacts;  // each solid once, in the order touched
    // The regions swept by each leg, for trigger tests; the box itself when it did not move.
    std::array<Box2, 4> path{};
    int legs = 0;
    std::span<const Box2> swept() const { return {path.data(), size_t(legs)}; }
};

SlideResult slideMove(const Box2& box, Vec2 delta, const SlideSettings& settings,
                      std::span<const Box2> solids);

}  // namespace engine
