#pragma once
// A scroll bar with a value from 0 to 1, dragged along its long side, or by the content it
// scrolls (its dragArea, the text), or stepped by the wheel and the keys (focus.h).

#include <vector>

#include "platform/core/component.h"
#include "platform/core/config.h"

namespace engine {

class ScrollBar : public Component {
  public:
    float value = 0;
    float barSize = 0.2f;  // the thumb's share of the track
    bool vertical = true;
    Vec2 size{24, 300};
    int depth = 0;
    std::vector<Binding> onChange;
    GameObject* dragArea = nullptr;  // dragging its widget rect drags the content

    void configure(Config& c) override;
    void setValue(float v);
    Rect worldRect() const;
    Rect dragRect() const;
    // A drag by this many UI units along the bar.
    void drag(Vec2 deltaUi);
    // A drag of the content by this many UI units: it follows the finger.
    void dragContent(Vec2 deltaUi);
    // A wheel notch or an arrow key (steps), or a page key (pages); positive moves on.
    void scrollSteps(float steps);
    void scrollPages(float pages);

  private:
    // The value that moves the content by one view's length.
    float pageValue() const;
};

// Pins an object to an edge or corner of the visible UI area, so the layout fits any screen.
class Anchor : public Component {
  public:
    enum class Side {
        Center,
        Left,
        Right,
        Top,
        Bottom,
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight
    };
    Side side = Side::Center;
    Vec2 offset{0, 0};

    void configure(Config& c) override;
    // Places the object; visible is the UI area (x, y of the bottom-left corner) in world units.
    void apply(const Rect& visible);
};

}  // namespace engine
