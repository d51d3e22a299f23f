/*
 * Holds one line of text and filters what is typed into it. The text lives in a label when there
 * is one and in the field's own string otherwise, and target makes that choice for reading,
 * writing and the caret. Typing is checked as a whole for valid UTF-8 and then character by
 * character, while setText stores what it gets unchecked. Which field has the focus, and when its
 * caret blinks, is decided by the UI system.
 */
#include "platform/ui/text_field.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/ui/widgets.h"

namespace engine {

// Counts the bytes that are not continuation bytes (10xxxxxx), so a two-byte letter counts once.
// On invalid UTF-8 the result is not a true character count.
size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        n += (c & 0xC0) != 0x80;
    return n;
}

bool validUtf8(const std::string& s) {
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra;
        if (c < 0x80)
            extra = 0;
        else if (c >= 0xC2 && c <= 0xDF)
            extra = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            extra = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            extra = 3;
        else
            return false;  // a continuation byte first, an overlong lead, or beyond U+10FFFF
        if (extra == 0) {
            ++i;
            continue;
        }
        // The sequence must fit in what is left: a three-byte lead with one byte after it gives 2
        // <= 2 and fails. This also keeps the reads below inside the string.
        if (n - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        unsigned char c1 = static_cast<unsigned char>(s[i + 1]);
        // Overlong three- and four-byte forms, surrogates, and code points beyond U+10FFFF.
        if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) ||
            (c == 0xF4 && c1 >= 0x90))
            return false;
        i += extra + 1;
    }
    return true;
}

// Drops continuation bytes up to and including their lead byte, so one whole character goes. An
// empty string stays empty.
void utf8PopBack(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

void TextField::configure(Config& c) {
    c.field("maxLength", maxLength);
    c.field("forbidden", forbidden);
    c.ref("label", label);
    c.ref("hint", hint);
    c.bindings("onSubmit", onSubmit);
    c.field("size", size);
    c.field("depth", depth);
    if (maxLength < 1) c.fail("maxLength", "must be at least 1");
}

Label* TextField::target() const {
    if (label) return label->get<Label>();
    return gameObject().get<Label>();
}

const std::string& TextField::text() const {
    if (auto* l = target()) return l->text;
    return fallback_;
}

void TextField::setText(const std::string& t) {
    if (auto* l = target())
        l->text = t;
    else
        fallback_ = t;
}

void TextField::refuse(const std::string& why) {
    if (hint) hint->setActive(true);
    log::info("text field '", gameObject().path(), "': ", why);
}

bool TextField::type(const std::string& utf8) {
    // Must come first: the loop below trusts the lead byte for the length of a character.
    if (!validUtf8(utf8)) {
        refuse("input that is not UTF-8 text was dropped");
        return false;
    }
    // Works on a copy that is stored once at the end, so accepted characters are kept even when
    // others in the same input are refused.
    std::string t = text();
    bool all = true;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        // The top bits give the length: 110 means two bytes, 1110 three, and what remains is four.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        std::string ch = utf8.substr(i, len);
        i += len;
        if (len == 1 && (c < 0x20 || c == 0x7F)) continue;  // control characters never go in
        if (len == 1 && forbidden.find(char(c)) != std::string::npos) {
            refuse("\"" + ch + "\" is not allowed");
            all = false;
            continue;
        }
        // Counted again for each character, since t grows in this loop. With maxLength 24 and 23
        // characters present, typing "ab" adds the a and refuses the b.
        if (int(utf8Length(t)) >= maxLength) {
            refuse("at most " + std::to_string(maxLength) + " characters");
            all = false;
            continue;
        }
        t += ch;
    }
    setText(t);
    return all;
}

void TextField::edit(EditKey key) {
    if (key == EditKey::Backspace) {
        std::string t = text();
        utf8PopBack(t);
        setText(t);
        if (hint) hint->setActive(false);
    } else if (key == EditKey::Enter) {
        // A copy, so a handler may change onSubmit during the calls.
        auto calls = onSubmit;
        for (auto& b : calls)
            b.invoke(&gameObject());
    }
}

void TextField::setFocus(bool f) {
    focused_ = f;
    // Losing the focus hides the caret at once; after gaining it, the caret waits for the UI
    // system's next frame.
    if (!f) showCaret(false);
}

void TextField::showCaret(bool on) {
    if (auto* l = target()) l->caret = on;
}

Rect TextField::worldRect() const {
    return rectAround(transform(), size);
}

}  // namespace engine
