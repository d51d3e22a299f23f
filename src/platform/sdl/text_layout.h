#pragma once
// Where a label's text goes in its box, shared by the overlay that draws it and the layout
// checks that measure it: a line that may not wrap is made smaller until it fits the width (a
// growing score never spills out of its box), and the text sits by its alignment, centred
// vertically.

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/sdl/text_cache.h"

namespace engine::sdl {

inline int fittedTextSize(int size, float boxWidth, float textWidth) {
    if (boxWidth <= 0 || textWidth <= boxWidth) return size;
    return std::max(6, int(float(size) * boxWidth / textWidth));
}

inline Rect placeText(const Rect& box, Vec2 text, TextAlign align) {
    float x = align == TextAlign::Left    ? box.x
              : align == TextAlign::Right ? box.x + box.width - text.x
                                          : box.x + (box.width - text.x) / 2;
    return {std::round(x), std::round(box.y + (box.height - text.y) / 2), text.x, text.y};
}

}  // namespace engine::sdl
