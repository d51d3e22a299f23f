#pragma once
// One of the ad engine's static events. Handlers are added and removed by swapping in a new
// immutable list with a compare-and-swap retry loop, so a raise (which walks the list it read)
// never sees a list half changed, also when a handler unsubscribes while it runs.

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ads {

class AdEvent {
  public:
    using Handler = std::function<void()>;

    // owner identifies the handler for remove (a component subscribes with itself).
    void add(const void* owner, Handler handler);
    void remove(const void* owner);
    // Calls every handler in the order added; nothing happens without subscribers.
    void raise() const;
    size_t count() const;
    void clear() { list_.store(nullptr); }

  private:
    using List = std::vector<std::pair<const void*, Handler>>;
    template <class Change>
    void update(Change change);
    std::atomic<std::shared_ptr<const List>> list_;
};

}  // namespace ads
