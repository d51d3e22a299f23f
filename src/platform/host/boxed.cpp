/*
 * Turns boxed values and their kinds into JSON and into text for messages. The kind is read from
 * the variant's index, so the code relies on BoxKind and Boxed listing their types in the same
 * order.
 */
#include "platform/host/boxed.h"

namespace engine {

BoxKind kindOf(const Boxed& value) {
    return BoxKind(value.index());
}

const char* kindName(BoxKind kind) {
    switch (kind) {
        case BoxKind::String:
            return "String";
        case BoxKind::Int:
            return "int";
        case BoxKind::Boolean:
            return "boolean";
    }
    return "?";
}

nlohmann::json toJson(const Boxed& value) {
    return std::visit([](const auto& v) { return nlohmann::json(v); }, value);
}

nlohmann::json toJson(std::span<const Boxed> values) {
    auto a = nlohmann::json::array();
    for (auto& v : values)
        a.push_back(toJson(v));
    return a;
}

// For example, submitScoreOnGBoard with {Int, String} and no result gives
// "submitScoreOnGBoard(int, String) -> void".
std::string describeSignature(std::string_view name, std::span<const BoxKind> params,
                              std::optional<BoxKind> result) {
    std::string s(name);
    s += '(';
    for (size_t i = 0; i < params.size(); ++i) {
        if (i) s += ", ";
        s += kindName(params[i]);
    }
    s += ") -> ";
    s += result ? kindName(*result) : "void";
    return s;
}

}  // namespace engine
