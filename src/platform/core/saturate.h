#pragma once
// Counts that a player keeps (coins, hearts, a cart) stay within an int: a full purse that gets
// more stays full instead of wrapping round to a debt, and a debt never wraps into riches.

#include <cstdint>
#include <limits>

namespace engine {

constexpr int saturate(int64_t v) {
    constexpr int64_t lo = std::numeric_limits<int>::min();
    constexpr int64_t hi = std::numeric_limits<int>::max();
    return int(v < lo ? lo : v > hi ? hi : v);
}
constexpr int saturatingAdd(int a, int b) {
    return saturate(int64_t(a) + b);
}
constexpr int saturatingMul(int a, int b) {
    return saturate(int64_t(a) * b);
}

}  // namespace engine
