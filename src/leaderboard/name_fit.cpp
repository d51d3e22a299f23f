/*
 * Measures a name in terminal columns and cuts it to a given width. Both public functions read the
 * text through glyphs, which decodes one code point at a time, asks wcwidth for its columns and
 * encodes it again, so measuring and cutting agree on every character.
 */
#include "leaderboard/name_fit.h"

#include <locale.h>
#include <wchar.h>

#include <vector>

namespace leaderboard {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::string_view kEllipsis = "\u2026";

struct Glyph {
    std::string utf8;
    int columns = 1;
};

// Expects a code point that decode has let through and does no checks itself. U+2026 takes the
// three-byte branch and gives E2 80 A6.
std::string encode(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

// The next code point at text[pos], or kReplacement for a byte that starts none (overlong
// forms, surrogates and values past U+10FFFF included).
char32_t decode(std::string_view text, size_t& pos) {
    // At least one byte is consumed on every call, which is what lets the loop in glyphs end.
    unsigned char lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int more = lead >= 0xF0 && lead <= 0xF4 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (more < 0 || lead > 0xF4) return kReplacement;
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
    // more bytes.
    char32_t c = lead & (0x3F >> more);
    for (int i = 0; i < more; ++i) {
        // The byte that breaks a sequence is not consumed, so it is decoded afresh as a possible
        // lead byte.
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80)
            return kReplacement;
        c = (c << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return kReplacement;
    return c;
}

// wcwidth reads the thread's locale; a UTF-8 one is put in place only while measuring.
class Utf8Locale {
  public:
    Utf8Locale() : loc_(newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0))) {
        if (loc_) old_ = uselocale(loc_);
    }
    ~Utf8Locale() {
        if (!loc_) return;
        // The thread's former locale goes back first, because a locale must not be freed while it
        // is in use.
        uselocale(old_);
        freelocale(loc_);
    }
    // A copy would free the same locale twice.
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;
    int columns(char32_t c) const {
        // Without the locale each character counts as one column.
        if (!loc_) return 1;
        int w = wcwidth(wchar_t(c));
        return w < 0 ? -1 : w;
    }

  private:
    locale_t loc_;
    locale_t old_ = locale_t(0);
};

std::vector<Glyph> glyphs(std::string_view text) {
    Utf8Locale locale;
    std::vector<Glyph> out;
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = decode(text, pos);
        int w = locale.columns(c);
        if (w < 0) c = kReplacement, w = 1;  // a control character
        out.push_back({encode(c), w});
    }
    return out;
}

}  // namespace

int displayColumns(std::string_view utf8) {
    int n = 0;
    for (const Glyph& g : glyphs(utf8))
        n += g.columns;
    return n;
}

std::string fitToColumns(std::string_view utf8, int columns) {
    std::vector<Glyph> all = glyphs(utf8);
    int total = 0;
    for (const Glyph& g : all)
        total += g.columns;
    std::string out;
    if (total <= columns) {
        for (const Glyph& g : all)
            out += g.utf8;
        return out;
    }
    int used = 0;
    const int room = columns - 1;  // the ellipsis takes one
    for (const Glyph& g : all) {
        // A wide character that would overrun ends the cut, which may leave a column unused.
        // Zero-width marks still fit when the room is full, so they stay with their base
        // character.
        if (used + g.columns > room) break;
        out += g.utf8;
        used += g.columns;
    }
    // A cut right after a space would leave "Ann …".
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out + std::string(kEllipsis);
}

}  // namespace leaderboard
