// Pickups, the goal, and the shared pieces of the track.

#include <cmath>

#include "platform/sdl/painters.h"

namespace engine::sdl {

namespace {
// Draws a heart about (cx, cy), with s as its scale. The lobes reach 1.05 s to each side and 0.8 s
// up, and the point 1.1 s down, so it hangs lower than its centre.
void heart(Canvas& c, float cx, float cy, float s, Color col) {
    // Two lobes and a point, as one distance so the outline stays clean.
    auto dist = [=](float x, float y) {
        float l = std::hypot(x - (cx - s * 0.5f), y - (cy - s * 0.25f)) - s * 0.55f;
        float r = std::hypot(x - (cx + s * 0.5f), y - (cy - s * 0.25f)) - s * 0.55f;
        Vec2 tri[] = {{cx - s * 1.02f, cy - s * 0.05f},
                      {cx + s * 1.02f, cy - s * 0.05f},
                      {cx, cy + s * 1.1f}};
        float t = Canvas::polygonDistance(tri, x, y);
        // The smallest distance joins the three parts: a point inside one of them is inside the
        // heart, and no seams show where they overlap.
        return std::min({l, r, t});
    };
    // The box must stay larger than the heart's reach; change it along with the factors above.
    c.shape(cx - s * 1.2f, cy - s * 0.9f, cx + s * 1.2f, cy + s * 1.2f, dist, col);
}

// The outline is a heart 1.1 times as large in ink under the filled one, so its thickness grows
// with s and the order of the two calls matters.
void outlinedHeart(Canvas& c, float cx, float cy, float s, Color fill) {
    heart(c, cx, cy, s * 1.1f, kInk);
    heart(c, cx, cy, s, fill);
    c.ellipse(cx - s * 0.5f, cy - s * 0.35f, s * 0.22f, s * 0.15f, withAlpha(kWhite, 0.7f));
}

// All measures are fractions of r, so the coin looks alike as a pickup and in the middle of the
// burst. The layers go from the rim inward, with the glint last.
void coinAt(Canvas& c, float cx, float cy, float r) {
    c.outlinedCircle(cx, cy, r, kGoldDark, rgb(150, 90, 10), r * 0.08f);
    c.circle(cx, cy, r * 0.82f, kGold);
    c.ring(cx, cy, r * 0.66f, r * 0.08f, kGoldDark);
    c.star(cx, cy, r * 0.45f, r * 0.2f, 5, rgb(255, 232, 120));
    c.arc(cx, cy, r * 0.72f, r * 0.1f, kPi * 1.1f, kPi * 1.45f, withAlpha(kWhite, 0.8f));
}

// A soft bubble around a pickup, so every power-up reads as "take me".
void bubble(Canvas& c, Color tint) {
    // The margin of 4 holds the glow, which reaches 3 past r: at width 96 r is 44 and the glow
    // ends at 47 of 48.
    float cx = c.w() / 2, cy = c.h() / 2, r = c.w() / 2 - 4;
    c.glow(cx, cy, r + 3, withAlpha(tint, 0.6f));
    c.circle(cx, cy, r, withAlpha(shade(tint, 1.6f), 0.55f));
    c.ring(cx, cy, r, 3, withAlpha(kWhite, 0.9f));
    c.arc(cx, cy, r * 0.75f, r * 0.12f, kPi * 1.15f, kPi * 1.45f, withAlpha(kWhite, 0.8f));
}
}  // namespace

void paintCoin(Canvas& c, const ArtArgs&) {
    coinAt(c, c.w() / 2, c.h() / 2, c.w() / 2 - 2);
}

// Twelve rays stand 30 degrees apart, long and short in turn. At width 100 the coin has radius 28,
// and the rays run from 30 to 48 or 42, so they clear the coin and stay on the canvas.
void paintCoinBurst(Canvas& c, const ArtArgs&) {
    float cx = c.w() / 2, cy = c.h() / 2;
    for (int i = 0; i < 12; ++i) {
        float a = float(i) * kPi / 6;
        float r0 = c.w() * 0.3f, r1 = c.w() * (i % 2 ? 0.42f : 0.48f);
        c.line(cx + std::cos(a) * r0, cy + std::sin(a) * r0, cx + std::cos(a) * r1,
               cy + std::sin(a) * r1, 4, rgb(255, 236, 130));
    }
    coinAt(c, cx, cy, c.w() * 0.28f);
    c.star(cx + c.w() * 0.25f, cy - c.h() * 0.25f, 7, 2.5f, 4, kWhite);
}

void paintStarPower(Canvas& c, const ArtArgs&) {
    float cx = c.w() / 2, cy = c.h() / 2 + 2;
    c.glow(cx, cy, c.w() / 2, rgb(255, 240, 120, 0.9f));
    // Three stars, each smaller than the last, make the dark rim, the gold body and the highlight,
    // so they must be drawn in this order.
    c.star(cx, cy, c.w() * 0.46f, c.w() * 0.22f, 5, rgb(196, 110, 10));
    c.star(cx, cy, c.w() * 0.41f, c.w() * 0.19f, 5, kGold);
    c.star(cx - 3, cy - 3, c.w() * 0.22f, c.w() * 0.1f, 5, rgb(255, 240, 150));
    // The face is laid out for a width of 96 and scaled by k: at 192 the eyes sit 16 pixels to
    // either side. The small shifts of the stars above are plain pixels.
    float k = c.w() / 96;
    c.circle(cx - 8 * k, cy - 2 * k, 3 * k, kInk);
    c.circle(cx + 8 * k, cy - 2 * k, 3 * k, kInk);
    c.arc(cx, cy + 4 * k, 6 * k, 2.5f * k, 0.4f, kPi - 0.4f, kInk);
}

void paintGunPower(Canvas& c, const ArtArgs&) {
    bubble(c, rgb(90, 160, 255));
    float k = c.w() / 96;
    // The corner of the gun's body; the other parts are placed from it, so changing x and y moves
    // the whole gun. The muzzle starts at 40 of the body's 46 units, which leaves no gap between
    // them.
    float x = 22 * k, y = 36 * k;
    c.outlinedRoundRect(x, y, 46 * k, 16 * k, 6 * k, rgb(110, 120, 140), kInk, 3 * k);
    c.outlinedRoundRect(x + 40 * k, y + 3 * k, 14 * k, 10 * k, 3 * k, rgb(255, 120, 60), kInk,
                        2 * k);
    c.outlinedPolygon({{x + 6 * k, y + 16 * k},
                       {x + 22 * k, y + 16 * k},
                       {x + 16 * k, y + 36 * k},
                       {x + 2 * k, y + 36 * k}},
                      rgb(90, 70, 60), kInk, 3 * k);
    c.rect(x + 8 * k, y + 4 * k, 26 * k, 3 * k, withAlpha(kWhite, 0.6f));
}

void paintHeartPower(Canvas& c, const ArtArgs&) {
    bubble(c, rgb(255, 110, 130));
    outlinedHeart(c, c.w() / 2, c.h() / 2 - 2, c.w() * 0.24f, rgb(240, 50, 80));
}

void paintHeartIcon(Canvas& c, const ArtArgs&) {
    // Raised a little because the point reaches further down than the lobes reach up: on a 100x100
    // canvas the outlined heart spans about 16 to 87.
    outlinedHeart(c, c.w() / 2, c.h() / 2 - c.h() * 0.04f, c.w() * 0.34f, rgb(240, 50, 80));
}

void paintBullet(Canvas& c, const ArtArgs&) {
    float h = c.h(), w = c.w();
    // The trail: each ellipse lies 6 pixels further left and is fainter, from 0.5 down to 0.2, so
    // the bullet seems to fly right.
    for (int i = 0; i < 4; ++i)
        c.ellipse(w * 0.3f - float(i) * 6, h / 2, w * 0.25f, h * 0.18f,
                  withAlpha(rgb(255, 200, 60), 0.5f - float(i) * 0.1f));
    c.outlinedEllipse(w * 0.62f, h / 2, w * 0.3f, h * 0.3f, rgb(255, 160, 40), rgb(180, 70, 10), 2);
    c.ellipse(w * 0.66f, h / 2 - 2, w * 0.16f, h * 0.12f, rgb(255, 250, 200));
}

void paintBulletIcon(Canvas& c, const ArtArgs& a) {
    // The bullet takes its shape from its canvas, so it gets a band of half the height: on 64x64
    // that is rows 16 to 47, which keeps it long instead of round.
    Canvas mid = c.cell(0, c.height() / 4, c.width(), c.height() / 2);
    paintBullet(mid, a);
}

void paintHomeFlag(Canvas& c, const ArtArgs&) {
    // Everything is laid out for a width of 160. The walls and the door end at 186 units, so the
    // canvas has to be taller than it is wide.
    const float k = c.w() / 160;
    // Flag on a pole above the roof: the goal is seen from far.
    c.line(112 * k, 6 * k, 112 * k, 80 * k, 5 * k, kInk);
    c.outlinedPolygon({{114 * k, 8 * k}, {150 * k, 18 * k}, {114 * k, 30 * k}}, rgb(240, 60, 70),
                      kInk, 2.5f * k);
    c.circle(112 * k, 6 * k, 4 * k, kGold);
    // Walls, roof, door and window.
    c.outlinedRoundRect(24 * k, 96 * k, 112 * k, 90 * k, 6 * k, rgb(255, 232, 180), kInk, 3 * k);
    // Drawn after the pole and the walls: it hides the pole's foot, which ends at 80 where the
    // roof's edge is at about 72, and the top of the walls.
    c.outlinedPolygon({{10 * k, 104 * k}, {80 * k, 46 * k}, {150 * k, 104 * k}}, rgb(220, 70, 60),
                      kInk, 3 * k);
    c.polygon({{30 * k, 98 * k}, {80 * k, 56 * k}, {88 * k, 62 * k}, {42 * k, 98 * k}},
              withAlpha(kWhite, 0.3f));
    c.outlinedRoundRect(64 * k, 132 * k, 32 * k, 54 * k, 14 * k, rgb(150, 90, 50), kInk, 3 * k);
    c.circle(88 * k, 160 * k, 3 * k, kGold);
    c.outlinedRoundRect(34 * k, 118 * k, 22 * k, 22 * k, 4 * k, rgb(140, 210, 255), kInk, 2.5f * k);
    c.outlinedRoundRect(104 * k, 118 * k, 22 * k, 22 * k, 4 * k, rgb(140, 210, 255), kInk,
                        2.5f * k);
    c.rect(44 * k, 118 * k, 2.5f * k, 22 * k, kInk);
    c.rect(114 * k, 118 * k, 2.5f * k, 22 * k, kInk);
}

void paintRoof(Canvas& c, const ArtArgs& a) {
    // An overhead block of bricks; it tiles sideways (the brick rows have the block's period).
    bool lower = a.index == 1;
    Color brick = lower ? rgb(150, 110, 200) : rgb(210, 110, 70);
    Color mortar = shade(brick, 0.6f);
    c.rect(0, 0, c.w(), c.h(), mortar);
    const float bw = c.w() / 4, bh = c.h() / 3;
    for (int row = 0; row < 3; ++row)
        for (int i = -1; i < 5; ++i) {
            // Odd rows shift by half a brick, and starting at -1 fills the gap this leaves on the
            // left. At width 128 that brick spans -16 to 16, and the one at i = 3 spans 112 to
            // 144.
            float x = float(i) * bw + (row % 2 ? bw / 2 : 0);
            // Masking with 3 gives bricks four apart the same shade: -1 and 3 both become 3, so
            // the two halves cut by the side edges match when blocks stand side by side.
            Color col = shade(brick, 0.9f + 0.2f * hash01(i & 3, row, a.index));
            c.roundRect(x + 2, float(row) * bh + 2, bw - 4, bh - 4, 3, col);
            c.rect(x + 4, float(row) * bh + 3, bw - 10, 2, withAlpha(kWhite, 0.25f));
        }
    // Ink lines run along the top and bottom only; lines at the sides would show as seams between
    // blocks.
    c.rect(0, 0, c.w(), 3, kInk);
    c.rect(0, c.h() - 3, c.w(), 3, kInk);
}

void paintGap(Canvas& c, const ArtArgs&) {
    // Dark pit, spikes, and water glinting at the bottom.
    c.verticalGradient(0, c.h(), rgb(40, 30, 50), rgb(20, 20, 40));
    const int spikes = 4;
    // Each spike keeps 4 pixels free on both sides of its share: at width 96 a share is 24 and the
    // spike 16 wide.
    float sw = c.w() / spikes;
    for (int i = 0; i < spikes; ++i) {
        float x = float(i) * sw;
        c.outlinedPolygon(
            {{x + 4, c.h() * 0.72f}, {x + sw / 2, c.h() * 0.3f}, {x + sw - 4, c.h() * 0.72f}},
            rgb(190, 200, 215), kInk, 2);
        c.polygon({{x + sw / 2, c.h() * 0.3f},
                   {x + sw / 2 + 4, c.h() * 0.72f},
                   {x + sw / 2, c.h() * 0.72f}},
                  withAlpha(kWhite, 0.5f));
    }
    // Starts at 0.7 of the height, just above the feet of the spikes at 0.72, so it must be drawn
    // after them to cover their base.
    c.rect(0, c.h() * 0.7f, c.w(), c.h() * 0.3f, rgb(40, 120, 200));
    for (int i = 0; i < 4; ++i) {
        float x = float(i) * c.w() / 4;
        // Each glint is centred in its quarter and narrower than it: at width 96 the centres are
        // 12, 36, 60 and 84 with radius 8, so none is cut at the sides.
        c.arc(x + c.w() / 8, c.h() * 0.8f, c.w() / 12, 3, kPi * 1.1f, kPi * 1.9f,
              withAlpha(kWhite, 0.6f));
    }
}

}  // namespace engine::sdl
