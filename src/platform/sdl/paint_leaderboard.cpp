// The leaderboard screen: the two ranking selectors, the three period tabs and the list's row
// strips. A selected control is the warm orange of the game's leaderboard button, an idle one
// the pale cream of the cards, so the choice reads at a glance.

#include "platform/sdl/painters.h"

namespace engine::sdl {

namespace {
constexpr Color kChosen = rgb(250, 170, 40);
constexpr Color kIdle = rgb(255, 240, 214);
constexpr Color kIdleEdge = rgb(190, 140, 90);
constexpr Color kIdleText = rgb(148, 106, 69);

// A pill with a caption; chosen ones are raised and lit, idle ones flat.
void pill(Canvas& c, std::string_view caption, bool chosen) {
    float w = c.w(), h = c.h(), r = h / 2 - 6;
    if (chosen) c.roundRect(4, 8, w - 8, h - 10, r, withAlpha(kInk, 0.35f));
    c.outlinedRoundRect(5, 4, w - 10, h - 14, r, chosen ? kChosen : kIdle,
                        chosen ? kInk : kIdleEdge, 3);
    if (chosen) c.roundRect(16, 9, w - 32, h * 0.26f, h * 0.13f, withAlpha(kWhite, 0.4f));
    stampText(c, caption, h * 0.4f, w / 2, h / 2 - 4, chosen ? kWhite : kIdleText, true,
              chosen ? kInk : Color{0, 0, 0, 0});
}
}  // namespace

void paintBoardSelector(Canvas& c, const ArtArgs& a) {
    static const std::string_view captions[] = {"My world ranking", "Top 10 players"};
    pill(c, captions[(a.index / 2) % 2], a.index % 2 == 0);
}

void paintBoardTab(Canvas& c, const ArtArgs& a) {
    static const std::string_view captions[] = {"Today", "This week", "This month"};
    pill(c, captions[(a.index / 2) % 3], a.index % 2 == 0);
}

void paintBoardStrip(Canvas& c, const ArtArgs& a) {
    const bool selected = a.index == 1;
    float w = c.w(), h = c.h();
    c.outlinedRoundRect(2, 2, w - 4, h - 4, h / 2 - 3,
                        selected ? rgb(255, 214, 110) : rgb(250, 232, 200),
                        selected ? kGoldDark : rgb(225, 195, 150), selected ? 3 : 2);
}

}  // namespace engine::sdl
