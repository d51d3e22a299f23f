#pragma once
// Values as they cross into the host: the host platform's boxed string, int and boolean.

#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace engine {

using Boxed = std::variant<std::string, int, bool>;

// The order follows Boxed's alternatives, so kindOf is the variant's index.
enum class BoxKind { String, Int, Boolean };

BoxKind kindOf(const Boxed& value);
const char* kindName(BoxKind kind);  // "String", "int", "boolean"
nlohmann::json toJson(const Boxed& value);
nlohmann::json toJson(std::span<const Boxed> values);

// "name(int, String) -> boolean", for messages; no result reads "-> void".
std::string describeSignature(std::string_view name, std::span<const BoxKind> params,
                              std::optional<BoxKind> result);

}  // namespace engine
