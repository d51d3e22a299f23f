/*
 * Checks and counts UTF-8 by the high bits of its bytes; utf8Length only makes sense on text that
 * validUtf8 accepts.
 */
#include "protocol/utf8.h"

namespace protocol {

bool validUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = s[i];
        int more;
        unsigned min;
        unsigned cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            more = 1, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        // i + more is the index of the sequence's last byte, so it must lie inside the text before
        // the loop reads it.
        if (i + more >= s.size()) return false;  // cut short
        for (int k = 1; k <= more; ++k) {
            unsigned char n = s[i + k];
            if ((n & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (n & 0x3F);
        }
        // min refuses overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
        // reach.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += more + 1;
    }
    return true;
}

size_t utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace protocol
