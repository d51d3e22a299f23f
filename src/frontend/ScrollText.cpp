/*
 * Turns a scroll position into a range of whole lines and joins them into the label's text. Awake
 * draws the first window from the bar's current value, and follow redraws on each move.
 */
#include "frontend/ScrollText.h"

#include <algorithm>
#include <cmath>

#include "platform/core/config.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/widgets.h"

const engine::HandlerTable<ScrollText> ScrollText::handlers = {
    {"follow", &ScrollText::follow},
};

void ScrollText::configure(engine::Config& c) {
    c.required("lines", lines);
    c.field("visibleLines", visibleLines);
    c.ref("scrollBar", scrollBar);
    if (visibleLines < 1) c.fail("visibleLines", "must be 1 or more");
}

void ScrollText::awake() {
    // Awake comes when the panel first shows, so the text is there in that very frame.
    label_ = &requireComponent<engine::Label>(gameObject());
    float position = 0;
    if (scrollBar) {
        auto& bar = requireComponent<engine::ScrollBar>(*scrollBar);
        // An empty text leaves the thumb alone, which avoids dividing by zero.
        if (!lines.empty())
            bar.barSize = std::clamp(float(visibleLines) / float(lines.size()), 0.05f, 1.0f);
        position = bar.value;
    }
    show(position);
}

void ScrollText::follow(engine::GameObject* bar) {
    auto* b = bar ? bar->get<engine::ScrollBar>() : nullptr;
    if (b) show(b->value);
}

void ScrollText::show(float position) {
    const int hidden = std::max(0, int(lines.size()) - visibleLines);
    first_ = int(std::lround(std::clamp(position, 0.0f, 1.0f) * float(hidden)));
    if (!label_) return;
    std::string text;
    const int last = std::min(int(lines.size()), first_ + visibleLines);
    for (int i = first_; i < last; ++i)
        text += (i > first_ ? "\n" : "") + lines[size_t(i)];
    label_->text = std::move(text);
}
