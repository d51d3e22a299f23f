#include "platform/physics/slide_move.h"

#include <cmath>

namespace engine {
namespace {

struct Leg {
    float travel = 0;                // signed
    SmallList<uint32_t, 8> touched;  // solids it stopped at
};

// One leg along axis a. Solids count only when they overlap the box on the cross axis by more
// than the contact epsilon, which is what keeps a resting box off the sides of ground boxes.
// The axis is a template argument: the autoplayer makes this move in every step it tries, and
// an axis known when compiling picks its fields without a test per solid.
template <int a>
Leg moveAlong(const Box2& b, float amount, float skin, std::span<const Box2> solids) {
    constexpr int p = 1 - a;
    const float dir = amount > 0 ? 1.0f : -1.0f;
    const float want = std::fabs(amount);
    auto travelTo = [&](const Box2& s, float& travel) {
        float cross =
            std::min(axis(b.max, p), axis(s.max, p)) - std::max(axis(b.min, p), axis(s.min, p));
        if (cross <= kContactEpsilon) return false;
        float gap = dir > 0 ? axis(s.min, a) - axis(b.max, a) : axis(b.min, a) - axis(s.max, a);
        if (gap < -kContactEpsilon) return false;  // already inside it along this axis
        travel = std::max(0.0f, gap - skin);
        return true;
    };
    // One pass finds the nearest stop and keeps the solids that could be at it (no farther
    // than the whole leg); those within the epsilon of the nearest are the ones touched. A
    // move meets a handful of solids, so a second pass is needed only past the kept few.
    constexpr uint32_t kKept = 16;
    uint32_t kept[kKept];
    float keptAt[kKept];
    uint32_t count = 0;
    float best = want;
    float t = 0;
    const uint32_t n = uint32_t(solids.size());
    for (uint32_t i = 0; i < n; ++i) {
        if (!travelTo(solids[i], t)) continue;
        if (t < best) best = t;
        if (t <= want + kContactEpsilon) {
            if (count < kKept) kept[count] = i, keptAt[count] = t;
            ++count;
        }
    }
    Leg leg;
    leg.travel = dir * best;
    if (best >= want) return leg;
    if (count <= kKept) {
        for (uint32_t k = 0; k < count; ++k)
            if (keptAt[k] <= best + kContactEpsilon) leg.touched.push_back(kept[k]);
        return leg;
    }
    for (uint32_t i = 0; i < n; ++i)
        if (travelTo(solids[i], t) && t <= best + kContactEpsilon) leg.touched.push_back(i);
    return leg;
}

template <int a>
Box2 shifted(const Box2& b, float d) {
    Vec2 v{};
    axisRef(v, a) = d;
    return b.moved(v);
}

class Mover {
  public:
    Mover(const Box2& box, std::span<const Box2> solids, SlideResult& out)
        : box_(box), solids_(solids), out_(out) {}

    const Box2& box() const { return box_; }

    // Moves the box by the leg and records its path.
    template <int a>
    void take(const Leg& leg) {
        Box2 next = shifted<a>(box_, leg.travel);
        if (out_.legs < int(out_.path.size())) out_.path[size_t(out_.legs++)] = box_.merged(next);
        box_ = next;
    }

    void flag(CollisionFlags f) { out_.flags |= f; }

    template <int a>
    void touch(float amount, const SmallList<uint32_t, 8>& touched) {
        for (uint32_t i : touched) {
            bool seen = false;
            for (auto& c : out_.contacts)
                seen = seen || c.solid == i;
            if (seen) continue;
            const Box2& s = solids_[i];
            constexpr int p = 1 - a;
            Vec2 normal{}, point{};
            axisRef(normal, a) = amount > 0 ? -1.0f : 1.0f;
            axisRef(point, a) = amount > 0 ? axis(s.min, a) : axis(s.max, a);
            axisRef(point, p) = (std::max(axis(box_.min, p), axis(s.min, p)) +
                                 std::min(axis(box_.max, p), axis(s.max, p))) *
                                0.5f;
            out_.contacts.push_back({i, normal, point});
        }
    }

  private:
    Box2 box_;
    std::span<const Box2> solids_;
    SlideResult& out_;
};

// A ledge low enough to climb: lift the box onto it and run the leg again from there. Returns
// false, having changed nothing, when the ledge is too high, the head room is missing, or the
// lifted leg gets no farther.
bool climb(Mover& m, const Leg& blocked, float dx, const SlideSettings& s,
           std::span<const Box2> solids) {
    float rise = 0;
    for (uint32_t i : blocked.touched)
        rise = std::max(rise, solids[i].max.y - m.box().min.y);
    if (rise <= 0 || rise > s.stepOffset) return false;
    Leg up = moveAlong<1>(m.box(), rise + s.skin, s.skin, solids);
    if (!up.touched.empty()) return false;
    Leg along = moveAlong<0>(shifted<1>(m.box(), up.travel), dx, s.skin, solids);
    if (std::fabs(along.travel) <= std::fabs(blocked.travel)) return false;
    m.touch<0>(dx, blocked.touched);
    m.take<1>(up);
    m.take<0>(along);
    if (!along.touched.empty()) {
        m.touch<0>(dx, along.touched);
        m.flag(CollisionFlags::Sides);
    }
    return true;
}

}  // namespace

SlideResult slideMove(const Box2& box, Vec2 delta, const SlideSettings& settings,
                      std::span<const Box2> solids) {
    SlideResult out;
    Mover m(box, solids, out);
    if (delta.x != 0) {
        Leg leg = moveAlong<0>(box, delta.x, settings.skin, solids);
        bool blocked = !leg.touched.empty();
        bool mayClimb = blocked && settings.grounded && settings.stepOffset > 0;
        if (!mayClimb || !climb(m, leg, delta.x, settings, solids)) {
            m.take<0>(leg);
            if (blocked) {
                m.touch<0>(delta.x, leg.touched);
                m.flag(CollisionFlags::Sides);
            }
        }
    }
    if (delta.y != 0) {
        Leg leg = moveAlong<1>(m.box(), delta.y, settings.skin, solids);
        m.take<1>(leg);
        if (!leg.touched.empty()) {
            m.touch<1>(delta.y, leg.touched);
            m.flag(delta.y < 0 ? CollisionFlags::Below : CollisionFlags::Above);
        }
    }
    if (out.legs == 0) out.path[size_t(out.legs++)] = box;
    out.moved = m.box().min - box.min;
    return out;
}

}  // namespace engine
