#include "platform/sdl/overlay.h"

#include <cmath>

#include "platform/sdl/text_layout.h"

namespace engine::sdl {

void Overlay::drawTexture(Rect px, std::string_view name, Color tint) {
    batch_.rect(store_.texture(name), px, tint);
}

void Overlay::drawText(Rect px, const std::string& utf8, float pixelSize, Color color,
                       TextAlign align, bool wrap, Color outline) {
    int size = int(std::lround(pixelSize));
    if (utf8.empty() || size <= 0) return;
    if (!wrap) size = fittedTextSize(size, px.width, text_.measure(utf8, size).x);
    const int wrapWidth = wrap ? std::max(1, int(px.width)) : 0;
    auto place = [&](const Region& r) {
        return placeText(px, {float(r.width), float(r.height)}, align);
    };
    const Region& r = text_.get(utf8, size, wrapWidth, align, false);
    if (outline.a > 0 && wrap) {
        // Outlined glyphs are wider, so the font would break an outlined text into other lines:
        // the outline of a wrapped text is the text itself stamped around its place.
        if (r.texture) {
            const float d = float(std::max(1, size / 12));
            const Rect at = place(r);
            for (int i = 0; i < 8; ++i) {
                float a = float(i) * 0.7853982f;
                batch_.rect(r,
                            {at.x + std::round(d * std::cos(a)), at.y + std::round(d * std::sin(a)),
                             at.width, at.height},
                            outline);
            }
        }
    } else if (outline.a > 0) {
        const Region& o = text_.get(utf8, size, wrapWidth, align, true);
        if (o.texture) batch_.rect(o, place(o), outline);
    }
    if (r.texture) batch_.rect(r, place(r), color);
}

}  // namespace engine::sdl
