#include "platform/ui/button.h"

#include <cmath>

#include "platform/ui/widgets.h"

namespace engine {

void Button::configure(Config& c) {
    c.bindings("onClick", onClick);
    c.field("isEnabled", isEnabled);
    c.field("size", size);
    c.field("depth", depth);
}

void Button::click() {
    // Copy: a handler may load a scene or change the bindings.
    auto calls = onClick;
    for (auto& b : calls)
        b.invoke(&gameObject());
}

Rect Button::worldRect() const {
    if (size.x <= 0 || size.y <= 0)
        if (auto* w = gameObject().get<Widget>()) return w->worldRect();
    return rectAround(transform(), size);
}

int Button::hitDepth() const {
    int d = depth;
    if (auto* w = gameObject().get<Widget>()) d = std::max(d, w->depth);
    return d;
}

}  // namespace engine
