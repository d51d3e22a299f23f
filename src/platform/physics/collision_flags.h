#pragma once
// Which sides of a character controller touched something during one move. The game compares
// whole sets ("exactly below", "none at all"), so this is a plain bit set.

#include <cstdint>

namespace engine {

enum class CollisionFlags : uint8_t {
    None = 0,
    Sides = 1,
    Above = 2,
    Below = 4,
};

constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint8_t(a) | uint8_t(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint8_t(a) & uint8_t(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
// True when every flag of `part` is set in `flags`.
constexpr bool has(CollisionFlags flags, CollisionFlags part) {
    return (flags & part) == part;
}

}  // namespace engine
