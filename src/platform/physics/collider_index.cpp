/*
 * Finds the colliders near a region by binary search over boxes sorted by left edge. Colliders
 * enter loose; near() first settles them, reading each box and inserting it in order, and then
 * scans. The sorted copy of a box is not read again, so loosen() has to be called whenever a box
 * may have changed.
 */
#include "platform/physics/collider_index.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/collider.h"

namespace engine {

namespace {
bool finite(const Box2& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) &&
           std::isfinite(b.max.y);
}
}  // namespace

void ColliderIndex::add(Collider& c) {
    c.indexed_ = Collider::Indexed::Loose;
    loose_.push_back(&c);
}

std::vector<ColliderIndex::Entry>::iterator ColliderIndex::find(Collider& c) {
    // indexX_ is the key stored at insertion, so the search lands on the first entry with that
    // left edge and the walk passes others sharing it. The walk has no end check: c must be in
    // sorted_.
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), c.indexX_,
                               [](const Entry& e, float x) { return e.box.min.x < x; });
    while (it->collider != &c)
        ++it;
    return it;
}

void ColliderIndex::remove(Collider& c) {
    if (c.indexed_ == Collider::Indexed::Sorted)
        sorted_.erase(find(c));
    else if (c.indexed_ == Collider::Indexed::Loose)
        std::erase(loose_, &c);
    c.indexed_ = Collider::Indexed::No;
}

void ColliderIndex::loosen(Collider& c) {
    if (c.indexed_ != Collider::Indexed::Sorted) return;
    sorted_.erase(find(c));
    c.indexed_ = Collider::Indexed::Loose;
    loose_.push_back(&c);
}

void ColliderIndex::settle() {
    size_t kept = 0;
    for (Collider* c : loose_) {
        const Box2 b = c->bounds();
        // A NaN edge would break the sort order and an infinite width would make every scan start
        // at the beginning, so such boxes stay loose, packed to the front.
        if (!finite(b)) {
            loose_[kept++] = c;
            continue;
        }
        auto at = std::upper_bound(sorted_.begin(), sorted_.end(), b.min.x,
                                   [](float x, const Entry& e) { return x < e.box.min.x; });
        sorted_.insert(at, {b, c});
        c->indexed_ = Collider::Indexed::Sorted;
        c->indexX_ = b.min.x;
        // Removal does not shrink this; a value too large only lengthens the scan.
        widest_ = std::max(widest_, b.max.x - b.min.x);
    }
    loose_.resize(kept);
}

void ColliderIndex::near(const Box2& region, std::vector<Collider*>& out) {
    out.clear();
    if (!loose_.empty()) settle();
    // A box touching the region starts at most its width left of it; the slack covers the
    // rounding of that difference.
    const float reach = widest_ + 1 + std::abs(region.min.x) * 1e-5f;
    // With widest_ at 4 and the region starting at 100, reach is 5.001 and the scan starts at left
    // edges of 94.999.
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), region.min.x - reach,
                               [](const Entry& e, float x) { return e.box.min.x < x; });
    for (; it != sorted_.end() && it->box.min.x <= region.max.x; ++it) {
        const Box2& b = it->box;
        if (b.max.x < region.min.x || b.max.y < region.min.y || b.min.y > region.max.y) continue;
        out.push_back(it->collider);
    }
    out.insert(out.end(), loose_.begin(), loose_.end());
}

}  // namespace engine
