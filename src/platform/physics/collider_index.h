#pragma once
// The physics world's colliders by where they are: those whose box is kept (see BoxCollider)
// sorted by the box's left edge, so that a query near the character reads the few around it
// instead of every collider of the scene. A collider whose box may have changed is loose until
// the next query reads its box again; one whose box is not finite stays loose (every query
// reads it, as the world's linear walk would).

#include <vector>

#include "platform/physics/box2.h"

namespace engine {

class Collider;

class ColliderIndex {
  public:
    void add(Collider& c);
    void remove(Collider& c);
    // The collider's box may have changed since it was sorted.
    void loosen(Collider& c);

    // Every collider whose box touches the region (edges included), and maybe a few more, in
    // no particular order. The region must be finite.
    void near(const Box2& region, std::vector<Collider*>& out);

  private:
    struct Entry {
        Box2 box;
        Collider* collider;
    };
    void settle();
    std::vector<Entry>::iterator find(Collider& c);

    std::vector<Entry> sorted_;  // by box.min.x
    std::vector<Collider*> loose_;
    float widest_ = 0;  // of the boxes ever sorted: how far left of a region a touching one starts
};

}  // namespace engine
