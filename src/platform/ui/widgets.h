#pragma once
// UI widgets, laid out in UI units under "UI Root" (the UI camera shows 720 units of height;
// the width follows the screen). A widget's rect is centred on its object.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

// A rect of the given size (UI units, scaled by the object's world scale) centred on the object.
Rect rectAround(const Transform& t, Vec2 size);

class Widget : public Component {
  public:
    Vec2 size{100, 40};
    int depth = 0;  // higher draws later and is hit first
    Color color{};
    bool blocksInput = false;  // takes touches without being a button (page backgrounds)

    void configure(Config& c) override;
    // World-space rect (x, y of the bottom-left corner) from the object's position and scale.
    Rect worldRect() const;
};

class Label : public Widget {
  public:
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 28;  // UI units
    Align align = Align::Center;
    bool wrap = false;  // wrap within size.x
    Color outline{0, 0, 0, 0};
    bool caret = false;  // a text field's caret after the text (set while it is typed into)
    std::string hint;    // shown faint while the text is empty (what a text field wants)

    void configure(Config& c) override;
};

// A named sprite of an atlas, optionally filled partly (progress rings, star ratings).
class UISprite : public Widget {
  public:
    enum class Fill { None, Horizontal, Vertical, Radial };
    std::string atlas = "UI";
    std::string spriteName;
    float fillAmount = 1;
    Fill fill = Fill::None;

    void configure(Config& c) override;
    void setSprite(std::string name) { spriteName = std::move(name); }
};

class ProgressBar : public Widget {
  public:
    float value = 0;  // 0..1
    std::string atlas = "UI";
    std::string background = "progress_bg";
    std::string foreground = "progress_fg";

    void configure(Config& c) override;
};

}  // namespace engine
