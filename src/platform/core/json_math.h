/*
 * Converts vectors to and from plain number arrays, through the hooks nlohmann's library finds by
 * argument type.
 */
#pragma once
// Vectors as JSON arrays, for statics and state dumps.

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace engine {

inline void to_json(nlohmann::json& j, const Vec2& v) {
    j = nlohmann::json::array({v.x, v.y});
}
inline void from_json(const nlohmann::json& j, Vec2& v) {
    // at() throws for an array of fewer than two elements; extra elements are ignored.
    v = {j.at(0).get<float>(), j.at(1).get<float>()};
}
inline void to_json(nlohmann::json& j, const Vec3& v) {
    j = nlohmann::json::array({v.x, v.y, v.z});
}
inline void from_json(const nlohmann::json& j, Vec3& v) {
    v = {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

}  // namespace engine
