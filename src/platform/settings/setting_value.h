#pragma once
// A stored value is an int or a text; the two never convert into each other.

#include <string>
#include <string_view>
#include <variant>

namespace engine {

using SettingValue = std::variant<int, std::string>;

// Lets the key maps be searched with a string_view without building a std::string.
struct SettingKeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept {
        return std::hash<std::string_view>{}(s);
    }
};

}  // namespace engine
