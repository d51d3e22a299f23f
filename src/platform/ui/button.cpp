/*
 * Reads a button's settings from scene data, then answers for it at run time: where it is hit, how
 * deep it lies and what a click runs. Size and depth are worked out against the object's widget on
 * every call, so a later change to either counts at once. The pressed look borrows the sprite's
 * colour and puts it back on release.
 */
#include "platform/ui/button.h"

#include <cmath>

#include "platform/ui/widgets.h"

namespace engine {

namespace {
constexpr float kPressedShade = 0.72f;
}

void Button::configure(Config& c) {
    c.bindings("onClick", onClick);
    c.field("isEnabled", isEnabled);
    c.field("size", size);
    c.field("depth", depth);
    c.field("focusable", focusable);
    c.field("default", isDefault);
    c.field("cancel", cancel);
    c.field("ring", ring);
    if (const nlohmann::json* k = c.raw("keys")) {
        if (!k->is_array()) c.fail("keys", "expected a list of virtual button names");
        for (auto& name : *k) {
            if (!name.is_string() || name.get<std::string>().empty())
                c.fail("keys", "expected a list of virtual button names, got " + jsonExcerpt(name));
            keys.push_back(name.get<std::string>());
        }
    }
}

void Button::click() {
    // Copy: a handler may load a scene or change the bindings.
    auto calls = onClick;
    for (auto& b : calls)
        b.invoke(&gameObject());
}

Rect Button::worldRect() const {
    if (size.x <= 0 || size.y <= 0)
        if (auto* w = widget_.get(gameObject())) return w->worldRect();
    return rectAround(transform(), size);
}

// The widget can raise the depth but not lower it: 3 here and 5 on the widget give 5.
int Button::hitDepth() const {
    int d = depth;
    if (auto* w = widget_.get(gameObject())) d = std::max(d, w->depth);
    return d;
}

void Button::setPressedLook(bool pressed) {
    // Without this return a second press in a row would save the darkened colour as restColor_.
    if (pressed == pressedLook_) return;
    auto* picture = gameObject().get<UISprite>();
    if (!picture) return;
    pressedLook_ = pressed;
    if (pressed) {
        restColor_ = picture->color;
        picture->color = {restColor_.r * kPressedShade, restColor_.g * kPressedShade,
                          restColor_.b * kPressedShade, restColor_.a};
    } else {
        picture->color = restColor_;
    }
}

}  // namespace engine
