/*
 * Builds the body in one pass, escaping names and values separately so that a "&" or "=" inside
 * them cannot be taken for a separator.
 */
#include "platform/net/form_encoding.h"

namespace engine {

std::string formEscape(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        // Where char is signed, bytes from 0x80 up would be negative and index outside kHex.
        auto c = static_cast<unsigned char>(ch);
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '*' || c == '-' || c == '.' || c == '_';
        if (keep) {
            out += ch;
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            // High half first: 0xC3 gives 12 and 3, so "%C3".
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string formEncode(const FormFields& fields) {
    std::string body;
    for (auto& [name, value] : fields) {
        // Even an empty pair adds "=", so body is empty only before the first pair.
        if (!body.empty()) body += '&';
        body += formEscape(name);
        body += '=';
        body += formEscape(value);
    }
    return body;
}

}  // namespace engine
