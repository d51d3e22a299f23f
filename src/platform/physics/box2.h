#pragma once
// An axis-aligned box in the x/y plane, the only shape the physics knows. z only orders drawing.

#include <algorithm>

#include "platform/core/math.h"

namespace engine {

struct Box2 {
    Vec2 min, max;

    static Box2 around(Vec2 centre, Vec2 size) {
        Vec2 half = size * 0.5f;
        return {centre - half, centre + half};
    }
    Vec2 centre() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    Box2 moved(Vec2 d) const { return {min + d, max + d}; }
    Box2 grown(float by) const { return {min - Vec2{by, by}, max + Vec2{by, by}}; }
    Box2 merged(const Box2& o) const {
        return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y)},
                {std::max(max.x, o.max.x), std::max(max.y, o.max.y)}};
    }
    // Overlap by more than `margin` on both axes; boxes that only share an edge do not overlap.
    bool overlaps(const Box2& o, float margin = 0) const {
        return std::min(max.x, o.max.x) - std::max(min.x, o.min.x) > margin &&
               std::min(max.y, o.max.y) - std::max(min.y, o.min.y) > margin;
    }
    bool operator==(const Box2&) const = default;
};

// Axis access by index (0 = x, 1 = y), so one routine serves both directions of travel.
inline float& axisRef(Vec2& v, int a) {
    return a == 0 ? v.x : v.y;
}
inline float axis(Vec2 v, int a) {
    return a == 0 ? v.x : v.y;
}

}  // namespace engine
