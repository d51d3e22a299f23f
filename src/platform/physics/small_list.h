#pragma once
// A list that keeps its first N items in place and only goes to the heap past them: what a
// slide move touches is one or two solids, and a move is made for every step the autoplayer
// tries, where an allocation per move costs more than the move, and so does clearing slots
// that are never read: the first N are left as they are until pushed to.

#include <cstddef>
#include <type_traits>
#include <vector>

namespace engine {

template <class T, size_t N>
class SmallList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  public:
    // The common case inline at every caller; the spill, which hardly ever happens, is not.
    void push_back(const T& v) {
        if (!spilled_ && size_ < N) [[likely]] {
            inline_.items[size_++] = v;
            return;
        }
        spill(v);
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T* begin() const { return spilled_ ? heap_.data() : inline_.items; }
    const T* end() const { return begin() + size_; }
    const T& operator[](size_t i) const { return begin()[i]; }

  private:
    [[gnu::noinline]] void spill(const T& v) {
        if (!spilled_) {
            heap_.assign(inline_.items, inline_.items + N);
            spilled_ = true;
        }
        heap_.push_back(v);
        ++size_;
    }

    union Slots {
        Slots() {}
        T items[N];
    } inline_;
    size_t size_ = 0;
    bool spilled_ = false;
    std::vector<T> heap_;
};

}  // namespace engine
