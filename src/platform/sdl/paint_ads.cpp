/*
 * Paints a video button face and a fan of reward rays from canvas shapes laid back to front, with
 * sizes taken from the canvas.
 */
#include "platform/sdl/paint_ads.h"

#include <cmath>
#include <numbers>

#include "platform/sdl/painters.h"

namespace engine::sdl {

void paintVideoIcon(Canvas& c, const ArtArgs&) {
    // The margin of 5 leaves room for the shadow: at width 96 r is 43, and the shadow ends at 48 +
    // 3 + 45 = 96, the edge of a square canvas.
    const float cx = c.w() / 2, cy = c.h() / 2, r = c.w() / 2 - 5;
    const Color face = rgb(250, 140, 40);
    c.circle(cx, cy + 3, r + 2, withAlpha(kInk, 0.35f));
    c.outlinedCircle(cx, cy, r, face, kInk, 3);
    c.circle(cx, cy - r * 0.06f, r * 0.84f, shade(face, 1.05f));
    c.ellipse(cx, cy - r * 0.5f, r * 0.55f, r * 0.25f, withAlpha(kWhite, 0.35f));
    // A little screen with a play mark, and a coin waiting at its corner.
    const float s = r * 0.5f;
    c.outlinedRoundRect(cx - s * 1.15f, cy - s * 0.8f, s * 2.3f, s * 1.6f, 6, kWhite, kInk, 2.5f);
    c.polygon(
        {{cx - s * 0.3f, cy - s * 0.45f}, {cx + s * 0.5f, cy}, {cx - s * 0.3f, cy + s * 0.45f}},
        face);
    c.outlinedCircle(cx + s * 1.05f, cy + s * 0.85f, s * 0.42f, kGold, kGoldDark, 2);
}

void paintRewardRays(Canvas& c, const ArtArgs&) {
    const float cx = c.w() / 2, cy = c.h() / 2, r = std::min(c.w(), c.h()) / 2;
    constexpr int kRays = 12;
    for (int i = 0; i < kRays; ++i) {
        float a0 = float(i) * 2 * std::numbers::pi_v<float> / kRays;
        // Each ray fills half of its 30 degree step, leaving a gap of 15 degrees before the next.
        float a1 = a0 + std::numbers::pi_v<float> / kRays;
        c.polygon({{cx, cy},
                   {cx + r * std::cos(a0), cy + r * std::sin(a0)},
                   {cx + r * std::cos(a1), cy + r * std::sin(a1)}},
                  withAlpha(kGold, 0.35f));
    }
    // Drawn last, it covers the centre where the points of the rays meet.
    c.glow(cx, cy, r * 0.6f, withAlpha(rgb(255, 240, 170), 0.8f));
}

}  // namespace engine::sdl
