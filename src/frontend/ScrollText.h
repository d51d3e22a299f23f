#pragma once
// A long text shown a window of lines at a time on its object's label, the window following a
// scroll bar (the privacy policy). Bind the bar's onChange to `follow`; the bar's thumb is sized
// to the share of the text that shows.
//     {"type": "ScrollText", "scrollBar": "PolicyScroll", "visibleLines": 9, "lines": [...]}

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/registry.h"

namespace engine {
class Label;
class ScrollBar;
}  // namespace engine

class ScrollText : public engine::Behaviour {
  public:
    std::vector<std::string> lines;
    int visibleLines = 8;
    engine::GameObject* scrollBar = nullptr;

    void configure(engine::Config& c) override;
    void awake() override;
    // The pressed object is the scroll bar that moved.
    void follow(engine::GameObject* bar);
    // Shows the window for a scroll position from 0 (the start) to 1 (the end).
    void show(float position);
    int firstLine() const { return first_; }

    static const engine::HandlerTable<ScrollText> handlers;

  private:
    engine::Label* label_ = nullptr;
    int first_ = 0;
};
