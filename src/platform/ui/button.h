#pragma once
// A button calls the handlers bound to it in scene data, passing itself as the pressed object.
// Its hit area is its own size, or the size of a widget on the same object.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/config.h"

namespace engine {

class Button : public Component {
  public:
    std::vector<Binding> onClick;
    bool isEnabled = true;
    Vec2 size{0, 0};  // 0: take the widget's size
    int depth = 0;

    void configure(Config& c) override;

    // A click as the player makes it: runs every bound handler in order.
    void click();
    bool clickable() const { return isEnabled && isActiveAndEnabled(); }
    Rect worldRect() const;
    int hitDepth() const;
};

}  // namespace engine
