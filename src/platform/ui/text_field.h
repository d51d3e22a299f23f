#pragma once
// A one-line text input. A tap gives it the keyboard; typed characters and edit keys go in
// while it has the focus. Characters it refuses (too long, forbidden) are dropped and its hint
// label is shown, so the player sees why.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/config.h"
#include "platform/core/input.h"

namespace engine {

class Label;

class TextField : public Component {
  public:
    int maxLength = 24;           // in characters (UTF-8 code points)
    std::string forbidden;        // characters that may not be typed
    GameObject* label = nullptr;  // the label that shows the text (default: this object's)
    GameObject* hint = nullptr;   // shown when input is refused
    std::vector<Binding> onSubmit;
    Vec2 size{300, 60};
    int depth = 0;

    void configure(Config& c) override;

    const std::string& text() const;
    void setText(const std::string& t);
    // Typing as the player does: each character checked; returns false when some were refused.
    bool type(const std::string& utf8);
    void edit(EditKey key);
    bool focused() const { return focused_; }
    void setFocus(bool f);
    // The caret at the end of the text, on while the field has the keys (blinking).
    void showCaret(bool on);
    Rect worldRect() const;

  private:
    Label* target() const;
    void refuse(const std::string& why);
    bool focused_ = false;
    std::string fallback_;  // the text when there is no label
};

// UTF-8 helpers for input checks.
size_t utf8Length(const std::string& s);
bool validUtf8(const std::string& s);
void utf8PopBack(std::string& s);

}  // namespace engine
