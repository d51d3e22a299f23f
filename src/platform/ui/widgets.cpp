/*
 * Reads the widgets' settings from scene data and works out the world rect they share for drawing
 * and touch. Derived widgets read the common fields through Widget::configure before their own.
 */
#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/core/config.h"

namespace engine {

void Widget::configure(Config& c) {
    c.field("size", size);
    c.field("depth", depth);
    c.field("color", color);
    c.field("blocksInput", blocksInput);
}

Rect rectAround(const Transform& t, Vec2 size) {
    Vec3 p = t.position();
    Vec3 s = t.lossyScale();
    // The absolute value keeps the size positive for a mirrored object: a width of 100 at scale
    // -0.5 gives 50, and half of that is taken off to find the left edge.
    float w = size.x * std::fabs(s.x), h = size.y * std::fabs(s.y);
    return {p.x - w / 2, p.y - h / 2, w, h};
}

Rect Widget::worldRect() const {
    return rectAround(transform(), size);
}

void Label::configure(Config& c) {
    Widget::configure(c);
    c.field("text", text);
    c.field("fontSize", fontSize);
    c.choice("align", align,
             {{"left", Align::Left}, {"center", Align::Center}, {"right", Align::Right}});
    c.field("wrap", wrap);
    c.field("outline", outline);
    c.field("hint", hint);
}

void UISprite::configure(Config& c) {
    Widget::configure(c);
    c.field("atlas", atlas);
    c.field("sprite", spriteName);
    c.field("fillAmount", fillAmount);
    c.choice("fill", fill,
             {{"none", Fill::None},
              {"horizontal", Fill::Horizontal},
              {"vertical", Fill::Vertical},
              {"radial", Fill::Radial}});
    // Out of range is reported as a configuration failure here, while ProgressBar pulls its value
    // into range: 1.5 becomes 1.
    if (fillAmount < 0 || fillAmount > 1) c.fail("fillAmount", "must be between 0 and 1");
}

void ProgressBar::configure(Config& c) {
    Widget::configure(c);
    c.field("value", value);
    c.field("atlas", atlas);
    c.field("background", background);
    c.field("foreground", foreground);
    value = std::clamp(value, 0.0f, 1.0f);
}

}  // namespace engine
