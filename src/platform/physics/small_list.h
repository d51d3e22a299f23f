#pragma once
// A list that keeps its first N items in place and only goes to the heap past them: what a
// slide move touches is one or two solids, and a move is made for every step the autoplayer
// tries, where an allocation per move costs more than the move.

#include <array>
#include <cstddef>
#include <vector>

namespace engine {

template <class T, size_t N>
class SmallList {
  public:
    void push_back(const T& v) {
        if (!spilled_ && size_ < N) {
            inline_[size_++] = v;
            return;
        }
        if (!spilled_) {
            heap_.assign(inline_.begin(), inline_.end());
            spilled_ = true;
        }
        heap_.push_back(v);
        ++size_;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T* begin() const { return spilled_ ? heap_.data() : inline_.data(); }
    const T* end() const { return begin() + size_; }
    const T& operator[](size_t i) const { return begin()[i]; }

  private:
    std::array<T, N> inline_{};
    size_t size_ = 0;
    bool spilled_ = false;
    std::vector<T> heap_;
};

}  // namespace engine
