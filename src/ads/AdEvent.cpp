/*
 * Holds an event's subscribers behind one atomic pointer: add and remove publish a changed copy
 * through update, while raise and count read the current list.
 */
#include "ads/AdEvent.h"

namespace ads {

template <class Change>
void AdEvent::update(Change change) {
    std::shared_ptr<const List> seen = list_.load();
    for (;;) {
        auto next = std::make_shared<List>(seen ? *seen : List{});
        change(*next);
        std::shared_ptr<const List> made = next->empty() ? nullptr : std::move(next);
        // A failed exchange puts the current list into seen, and the next round copies that.
        // change can therefore run more than once, so add copies its handler instead of moving it.
        if (list_.compare_exchange_weak(seen, made)) return;
    }
}

void AdEvent::add(const void* owner, Handler handler) {
    update([&](List& l) { l.emplace_back(owner, handler); });
}

void AdEvent::remove(const void* owner) {
    update([&](List& l) {
        // As a delegate removes the last matching handler, one subscription at a time.
        for (auto it = l.rbegin(); it != l.rend(); ++it)
            if (it->first == owner) {
                // base() points one past a reverse iterator's element, hence the step before it.
                l.erase(std::next(it).base());
                return;
            }
    });
}

void AdEvent::raise() const {
    std::shared_ptr<const List> l = list_.load();
    if (!l) return;
    for (auto& [owner, handler] : *l)
        handler();
}

size_t AdEvent::count() const {
    auto l = list_.load();
    return l ? l->size() : 0;
}

}  // namespace ads
