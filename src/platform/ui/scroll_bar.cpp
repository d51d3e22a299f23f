/*
 * Turns drags, steps and pages into changes of one value between 0 and 1 and tells the bound
 * handlers when it changes. The movement methods convert their input to a share of the scrollable
 * distance and all end in setValue, which clamps the result. Anchor stands apart from this: it
 * puts its object on a point of an area that the caller passes in.
 */
#include "platform/ui/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/widgets.h"

namespace engine {

void ScrollBar::configure(Config& c) {
    c.field("value", value);
    c.field("barSize", barSize);
    c.field("vertical", vertical);
    c.field("size", size);
    c.field("depth", depth);
    c.bindings("onChange", onChange);
    c.ref("dragArea", dragArea);
    // Scene values are clamped without calling onChange. A barSize of at least 0.01 keeps the
    // thumb from vanishing.
    value = std::clamp(value, 0.0f, 1.0f);
    barSize = std::clamp(barSize, 0.01f, 1.0f);
}

void ScrollBar::setValue(float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    // Compared after clamping, so pushing on past either end calls no handlers.
    if (v == value) return;
    value = v;
    // A copy, so a handler may change onChange while the loop runs.
    auto calls = onChange;
    for (auto& b : calls)
        b.invoke(&gameObject());
}

Rect ScrollBar::worldRect() const {
    return rectAround(transform(), size);
}

void ScrollBar::drag(Vec2 d) {
    Rect r = worldRect();
    // The thumb travels the track less its own length: 300 units with a barSize of 0.2 leave 240,
    // so a drag of 24 moves the value by 0.1.
    float track = (vertical ? r.height : r.width) * (1 - barSize);
    if (track <= 0) return;
    // Dragging down a vertical bar moves on through the content.
    float along = vertical ? -d.y : d.x;
    setValue(value + along / track);
}

Rect ScrollBar::dragRect() const {
    if (auto* w = dragArea ? dragArea->get<Widget>() : nullptr) return w->worldRect();
    return {};
}

float ScrollBar::pageValue() const {
    // The thumb's share is the view's share of the content.
    if (barSize >= 1) return 1;
    // With a barSize of 0.2 the content is five views long and scrolls over four of them, so one
    // view is 0.2 / 0.8 = 0.25.
    return barSize / (1 - barSize);
}

void ScrollBar::dragContent(Vec2 d) {
    Rect area = dragRect();
    float view = vertical ? area.height : area.width;
    if (view <= 0 || barSize >= 1) return;
    // Content pushed up (a vertical text) or left shows what follows.
    float along = vertical ? d.y : -d.x;
    setValue(value + along / view * pageValue());
}

void ScrollBar::scrollSteps(float steps) {
    // A step is a quarter of what shows, about two lines of the policy text.
    setValue(value + steps * pageValue() / 4);
}

void ScrollBar::scrollPages(float pages) {
    // A tenth of the view stays visible across a page step, so the reader keeps their place.
    setValue(value + pages * pageValue() * 0.9f);
}

void Anchor::configure(Config& c) {
    c.choice("side", side,
             {{"center", Side::Center},
              {"left", Side::Left},
              {"right", Side::Right},
              {"top", Side::Top},
              {"bottom", Side::Bottom},
              {"topLeft", Side::TopLeft},
              {"topRight", Side::TopRight},
              {"bottomLeft", Side::BottomLeft},
              {"bottomRight", Side::BottomRight}});
    c.field("offset", offset);
}

void Anchor::apply(const Rect& v) {
    // Both coordinates start at the centre and the two switches move them independently, so Top
    // changes y and leaves x centred.
    float x = v.x + v.width / 2, y = v.y + v.height / 2;
    switch (side) {
        case Side::Left:
        case Side::TopLeft:
        case Side::BottomLeft:
            x = v.x;
            break;
        case Side::Right:
        case Side::TopRight:
        case Side::BottomRight:
            x = v.x + v.width;
            break;
        default:
            break;
    }
    switch (side) {
        case Side::Top:
        case Side::TopLeft:
        case Side::TopRight:
            y = v.y + v.height;
            break;
        case Side::Bottom:
        case Side::BottomLeft:
        case Side::BottomRight:
            y = v.y;
            break;
        default:
            break;
    }
    // The offset is in the parent's units: under a parent scaled by 0.5, an offset of 20 moves the
    // object 10 world units.
    Vec3 scale = transform().parent() ? transform().parent()->lossyScale() : Vec3{1, 1, 1};
    Vec3 p = transform().position();
    transform().setPosition({x + offset.x * scale.x, y + offset.y * scale.y, p.z});
}

}  // namespace engine
