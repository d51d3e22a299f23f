// The boot's exit prompt: a dimming layer, a card, a title and five button faces with words.

#include "platform/sdl/painters.h"

namespace engine::sdl {

// An index out of range takes the nearest caption: -1 gives "Back" and 9 gives "Get games". The
// view points at literals, so it stays valid after the return.
std::string_view promptCaption(int index) {
    static const std::string_view captions[] = {"Back", "Exit", "Rate us", "More games",
                                                "Get games"};
    return captions[std::clamp(index, 0, 4)];
}

void paintPromptLayer(Canvas& c, const ArtArgs&) {
    c.clear(rgb(10, 10, 30, 0.6f));
}

void paintPromptBackdrop(Canvas& c, const ArtArgs&) {
    float w = c.w(), h = c.h();
    c.roundRect(8, 14, w - 16, h - 16, 34, withAlpha(kInk, 0.35f));
    c.outlinedRoundRect(10, 8, w - 20, h - 22, 32, rgb(255, 236, 200), rgb(170, 110, 60), 5);
    c.shape(
        24, 22, w - 24, h - 28,
        [=](float x, float y) {
            // The largest of the four edge distances is negative inside the rectangle and positive
            // outside it.
            return std::max(std::max(24 - x, x - (w - 24)), std::max(22 - y, y - (h - 28)));
        },
        [=](float, float y) { return mix(rgb(120, 200, 250), rgb(200, 240, 255), y / h); });
    // The stars spread evenly between margins of 60: a width of 520 puts them at 60, 160, 260, 360
    // and 460.
    for (int i = 0; i < 5; ++i) {
        float x = 60 + float(i) * (w - 120) / 4;
        c.star(x, h * 0.82f, 12, 5, 5, withAlpha(kGold, 0.8f));
    }
}

void paintPromptTitle(Canvas& c, const ArtArgs&) {
    stampText(c, "Do you want to exit?", c.h() * 0.45f, c.w() / 2, c.h() / 2, kWhite, true, kInk);
}

void paintPromptButton(Canvas& c, const ArtArgs& a) {
    // The order must match the captions in promptCaption, as the same index picks both.
    static const Color faces[] = {rgb(70, 160, 240), rgb(235, 80, 80), rgb(250, 170, 40),
                                  rgb(90, 200, 90), rgb(170, 100, 230)};
    Color face = faces[std::clamp(a.index, 0, 4)];
    float w = c.w(), h = c.h();
    c.roundRect(4, 8, w - 8, h - 10, h / 2 - 4, withAlpha(kInk, 0.35f));
    c.outlinedRoundRect(5, 4, w - 10, h - 14, h / 2 - 7, face, kInk, 3);
    c.roundRect(14, 8, w - 28, h * 0.28f, h * 0.14f, withAlpha(kWhite, 0.35f));
    auto caption = promptCaption(a.index);
    // The words fit between the rounded ends, with the outline.
    const float room = w - h * 0.7f;
    float px = h * 0.34f;
    // Text width grows about in step with its size. With room for 158, a size of 20.4 and a width
    // of 180, the result is 17.9, rounded down to 17 so that it still fits.
    if (float tw = textWidth(caption, px); tw > room) px = std::floor(px * room / tw);
    stampText(c, caption, px, w / 2, h / 2 - 4, kWhite, true, kInk);
}

}  // namespace engine::sdl
