#pragma once
// A form body in the standard encoding (application/x-www-form-urlencoded): "name=value" pairs
// joined by "&", "+" for a space, "%XX" for any byte. Fields come in any order.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace server {

struct Form {
    std::map<std::string, std::string, std::less<>> fields;
    // The value of a field, or nothing when it was not sent.
    const std::string* find(std::string_view name) const;
};

struct FormResult {
    Form form;
    std::string error;  // empty on success: "field \"uid\" is given twice", ...
};

FormResult parseForm(std::string_view body);

}  // namespace server
