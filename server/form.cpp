/*
 * Parses a urlencoded body into a map of fields. parseForm cuts the body at "&" and each pair at
 * its first "=", and decodes the parts afterwards, so an escaped "&" or "=" stays part of the
 * data. It stops at the first error, and the form may then hold the fields read before it, so
 * `error` has to be checked first.
 */
#include "form.h"

#include <cctype>

namespace server {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Gives nothing when a "%" is not followed by two hex digits. Other bytes pass through unchanged.
std::optional<std::string> decode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%') {
            // For "a%2" the "%" is at 1 and the size is 3, so 1 + 2 >= 3 refuses it before s[i +
            // 2] is read past the end.
            if (i + 2 >= s.size()) return std::nullopt;
            int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // "%4A" gives 4 * 16 + 10 = 74, the letter J.
            out += char(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// A name from the request fit to stand in a one-line answer.
std::string quotable(std::string_view name) {
    std::string out;
    for (char c : name.substr(0, 32))
        out += std::isalnum(static_cast<unsigned char>(c)) || c == '_' ? c : '?';
    return out;
}

}  // namespace

const std::string* Form::find(std::string_view name) const {
    // The map's std::less<> lets it search by string_view without building a string.
    auto it = fields.find(name);
    return it == fields.end() ? nullptr : &it->second;
}

FormResult parseForm(std::string_view body) {
    FormResult result;
    size_t start = 0;
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos) end = body.size();
        std::string_view pair = body.substr(start, end - start);
        // After the last pair this is one past the body's size, which ends the loop.
        start = end + 1;
        if (pair.empty()) continue;  // "a=1&&b=2" and a trailing "&" are harmless
        size_t eq = pair.find('=');
        auto name = decode(pair.substr(0, eq));
        // A pair without "=" is a field with an empty value, and "a=b=c" gives a the value "b=c".
        auto value = decode(eq == std::string_view::npos ? "" : pair.substr(eq + 1));
        if (!name || !value) {
            result.error = "the form has a broken %-escape";
            return result;
        }
        if (name->empty()) {
            result.error = "the form has a value without a field name";
            return result;
        }
        if (!result.form.fields.emplace(std::move(*name), std::move(*value)).second) {
            // Quotes the raw name from the body, because emplace may already have moved the
            // decoded one away.
            result.error = "field \"" + quotable(pair.substr(0, eq)) + "\" is given twice";
            return result;
        }
    }
    return result;
}

}  // namespace server
