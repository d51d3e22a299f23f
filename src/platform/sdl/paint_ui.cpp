// The UI atlas: buttons, icons, bars, level buttons and the menu's little animations.

#include <cmath>
#include <string>

#include "platform/sdl/painters.h"

namespace engine::sdl {

namespace {
constexpr Color kButtonGreen = rgb(90, 200, 90);
constexpr Color kButtonBlue = rgb(70, 160, 240);

// A round, glossy button face.
void roundFace(Canvas& c, Color face) {
    // The 5 pixel margin is what the shadow needs: it is 2 wider than the face and sits 3 lower,
    // so on a square canvas it just reaches the bottom edge.
    float cx = c.w() / 2, cy = c.h() / 2, r = c.w() / 2 - 5;
    c.circle(cx, cy + 3, r + 2, withAlpha(kInk, 0.35f));  // drop shadow
    c.outlinedCircle(cx, cy, r, face, kInk, 3);
    // The darker disc reaches 0.98r below the centre and the lighter one over it 0.78r, so a
    // shaded crescent is left at the bottom of the button.
    c.circle(cx, cy + r * 0.12f, r * 0.86f, shade(face, 0.9f));
    c.circle(cx, cy - r * 0.06f, r * 0.84f, face);
    c.ellipse(cx, cy - r * 0.5f, r * 0.55f, r * 0.25f, withAlpha(kWhite, 0.35f));
}

void speaker(Canvas& c, float cx, float cy, float s) {
    // The box ends at 0.4s left of cx and the cone starts at 0.5s, so the two white shapes overlap
    // without a seam.
    c.rect(cx - s * 0.9f, cy - s * 0.3f, s * 0.5f, s * 0.6f, kWhite);
    c.polygon({{cx - s * 0.5f, cy - s * 0.3f},
               {cx, cy - s * 0.75f},
               {cx, cy + s * 0.75f},
               {cx - s * 0.5f, cy + s * 0.3f}},
              kWhite);
}

// All glyphs are built around the centre in units of s, 22 percent of the width, so they scale
// with the button. An icon with no case here draws nothing and leaves the plain face.
void drawIcon(Canvas& c, Icon icon) {
    const float cx = c.w() / 2, cy = c.h() / 2, s = c.w() * 0.22f;
    switch (icon) {
        case kIconPause:
            c.roundRect(cx - s * 0.7f, cy - s, s * 0.5f, s * 2, 3, kWhite);
            c.roundRect(cx + s * 0.2f, cy - s, s * 0.5f, s * 2, 3, kWhite);
            break;
        case kIconPlay:
        case kIconNext:
            c.polygon({{cx - s * 0.6f, cy - s}, {cx + s, cy}, {cx - s * 0.6f, cy + s}}, kWhite);
            // The bar starts at 0.9s, just before the triangle's tip at 1.0s, so the two join.
            if (icon == kIconNext) c.rect(cx + s * 0.9f, cy - s, s * 0.3f, s * 2, kWhite);
            break;
        case kIconSoundOn:
            speaker(c, cx - s * 0.2f, cy, s);
            // Angle 0 points right, so both waves open away from the speaker, 0.9 radians to
            // either side.
            c.arc(cx, cy, s * 0.6f, s * 0.22f, -0.9f, 0.9f, kWhite);
            c.arc(cx, cy, s * 1.05f, s * 0.22f, -0.9f, 0.9f, kWhite);
            break;
        case kIconSoundOff:
            speaker(c, cx - s * 0.2f, cy, s);
            c.line(cx + s * 0.3f, cy - s * 0.5f, cx + s * 1.1f, cy + s * 0.5f, s * 0.25f,
                   rgb(255, 90, 90));
            c.line(cx + s * 0.3f, cy + s * 0.5f, cx + s * 1.1f, cy - s * 0.5f, s * 0.25f,
                   rgb(255, 90, 90));
            break;
        case kIconClose:
            c.line(cx - s * 0.8f, cy - s * 0.8f, cx + s * 0.8f, cy + s * 0.8f, s * 0.4f, kWhite);
            c.line(cx - s * 0.8f, cy + s * 0.8f, cx + s * 0.8f, cy - s * 0.8f, s * 0.4f, kWhite);
            break;
        case kIconShare: {
            // Both lines meet in b, the left dot; the dots are drawn afterwards and cover the line
            // ends.
            Vec2 a{cx + s * 0.7f, cy - s * 0.8f}, b{cx - s * 0.7f, cy},
                d{cx + s * 0.7f, cy + s * 0.8f};
            c.line(a.x, a.y, b.x, b.y, s * 0.2f, kWhite);
            c.line(d.x, d.y, b.x, b.y, s * 0.2f, kWhite);
            for (Vec2 p : {a, b, d})
                c.circle(p.x, p.y, s * 0.35f, kWhite);
            break;
        }
        case kIconLeaderboard:
            // Top and height differ, but the sums agree: -0.1 + 1.0, -0.8 + 1.7 and 0.2 + 0.7 all
            // give 0.9, so the three columns stand on one base line.
            c.rect(cx - s * 1.05f, cy - s * 0.1f, s * 0.6f, s * 1.0f, kWhite);
            c.rect(cx - s * 0.3f, cy - s * 0.8f, s * 0.6f, s * 1.7f, kWhite);
            c.rect(cx + s * 0.45f, cy + s * 0.2f, s * 0.6f, s * 0.7f, kWhite);
            c.star(cx, cy - s * 1.2f, s * 0.35f, s * 0.15f, 5, kGold);
            break;
        case kIconHelp:
            stampText(c, "?", s * 2.4f, cx, cy, kWhite);
            break;
        case kIconHome:
            c.polygon({{cx - s * 1.1f, cy}, {cx, cy - s * 1.0f}, {cx + s * 1.1f, cy}}, kWhite);
            c.rect(cx - s * 0.75f, cy - s * 0.05f, s * 1.5f, s * 0.95f, kWhite);
            // The door looks like an opening because it has the same blue that iconFace gives this
            // icon. Changing one of them means changing the other.
            c.rect(cx - s * 0.2f, cy + s * 0.3f, s * 0.4f, s * 0.6f, kButtonBlue);
            break;
        case kIconReplay:
            // The arc covers 1.75 pi, from the upper right down and round to the upper left, and
            // leaves a gap of 45 degrees at the top. The arrowhead sits at its starting end.
            c.arc(cx, cy, s * 0.8f, s * 0.35f, -kPi * 0.35f, kPi * 1.4f, kWhite);
            c.polygon({{cx + s * 0.25f, cy - s * 1.3f},
                       {cx + s * 1.05f, cy - s * 0.75f},
                       {cx + s * 0.2f, cy - s * 0.2f}},
                      kWhite);
            break;
        case kIconStore:
            c.roundRect(cx - s, cy - s * 0.4f, s * 2, s * 1.4f, 4, kWhite);
            c.arc(cx, cy - s * 0.4f, s * 0.55f, s * 0.2f, kPi, 2 * kPi, kWhite);
            break;
        case kIconOptions: {
            // A cog: eight teeth round a wheel with a hole.
            for (int i = 0; i < 8; ++i) {
                // (ca, sa) points outwards and (-sa, ca) along the rim, so the four corners are
                // the tooth's base and its narrower tip. For i = 0 and s = 10 they are (7, 2.8),
                // (11, 2.24), (11, -2.24) and (7, -2.8) from the centre.
                float a = float(i) * kPi / 4;
                float ca = std::cos(a), sa = std::sin(a), w = s * 0.28f, r0 = s * 0.7f,
                      r1 = s * 1.1f;
                c.polygon({{cx + ca * r0 - sa * w, cy + sa * r0 + ca * w},
                           {cx + ca * r1 - sa * w * 0.8f, cy + sa * r1 + ca * w * 0.8f},
                           {cx + ca * r1 + sa * w * 0.8f, cy + sa * r1 - ca * w * 0.8f},
                           {cx + ca * r0 + sa * w, cy + sa * r0 - ca * w}},
                          kWhite);
            }
            c.ring(cx, cy, s * 0.55f, s * 0.4f, kWhite);
            break;
        }
        // The plus draws its upright here and takes the level bar from the minus case, so the
        // order of these two cases matters.
        case kIconPlus:
            c.rect(cx - s * 0.2f, cy - s, s * 0.4f, s * 2, kWhite);
            [[fallthrough]];
        case kIconMinus:
            c.rect(cx - s, cy - s * 0.2f, s * 2, s * 0.4f, kWhite);
            break;
    }
}

// Colour follows the kind of action: red for closing and muted sound, green for the flow of play,
// orange for store and ranking. Icons not named here, such as home or help, are blue.
Color iconFace(Icon icon) {
    switch (icon) {
        case kIconClose:
        case kIconSoundOff:
            return rgb(235, 80, 80);
        case kIconPause:
        case kIconPlay:
        case kIconNext:
        case kIconReplay:
            return kButtonGreen;
        case kIconStore:
        case kIconLeaderboard:
            return rgb(250, 170, 40);
        default:
            return kButtonBlue;
    }
}

Color worldColor(int level) {
    // Levels 1-5 snow, 6-10 rain, 11-15 base, 16-20 night, 21-25 beach.
    static const Color c[] = {rgb(90, 170, 235), rgb(100, 130, 170), rgb(100, 190, 80),
                              rgb(110, 90, 190), rgb(245, 170, 70)};
    // Subtracting 1 before dividing keeps levels 5, 10 and so on in their own group: 5 gives 0 and
    // 6 gives 1. Levels past 25 keep the last colour, and those below 1 the first.
    return c[std::clamp((level - 1) / 5, 0, 4)];
}
}  // namespace

void paintRoundIcon(Canvas& c, const ArtArgs& a) {
    // The index is cast without a check, so callers must pass a valid Icon value.
    Icon icon = Icon(a.index);
    roundFace(c, iconFace(icon));
    drawIcon(c, icon);
}

void paintPanel(Canvas& c, const ArtArgs&) {
    // Three layers with shrinking boxes and corner radii: a soft shadow lower down, the framed
    // card, and a paler sheet inside it.
    c.roundRect(4, 8, c.w() - 8, c.h() - 8, 26, withAlpha(kInk, 0.3f));
    c.outlinedRoundRect(6, 4, c.w() - 12, c.h() - 14, 24, rgb(255, 245, 220), rgb(170, 110, 60), 4);
    c.roundRect(16, 14, c.w() - 32, c.h() - 34, 16, rgb(255, 250, 236));
}

void paintButton(Canvas& c, const ArtArgs& a) {
    // Index 1 is the round button, which takes its radius from the width; other values give the
    // wide pill below.
    if (a.index == 1) {
        roundFace(c, kButtonGreen);
        return;
    }
    float w = c.w(), h = c.h();
    c.roundRect(4, 8, w - 8, h - 10, h / 2 - 4, withAlpha(kInk, 0.35f));
    c.outlinedRoundRect(5, 4, w - 10, h - 14, h / 2 - 7, kButtonGreen, kInk, 3);
    c.roundRect(12, 8, w - 24, h * 0.3f, h * 0.15f, withAlpha(kWhite, 0.35f));
}

void paintStarIcon(Canvas& c, const ArtArgs& a) {
    float cx = c.w() / 2, cy = c.h() / 2 + 2, r = c.w() / 2 - 3;
    c.star(cx, cy, r, r * 0.45f, 5, a.index ? rgb(196, 110, 10) : rgb(110, 110, 130));
    // The second star is 4 pixels smaller at the points and 2 at the notches, so the first one
    // shows as its edge. Index 0 is grey and gets no highlight.
    c.star(cx, cy, r - 4, r * 0.45f - 2, 5, a.index ? kGold : rgb(200, 200, 215));
    if (a.index) c.star(cx - 2, cy - 3, r * 0.45f, r * 0.2f, 5, rgb(255, 240, 160));
}

void paintBar(Canvas& c, const ArtArgs& a) {
    // Taking the shorter side makes the bars work both lying and upright. The cases subtract their
    // own inset from r, which keeps the ends round.
    float w = c.w(), h = c.h(), r = std::min(w, h) / 2;
    switch (a.index) {
        case 0:
            c.outlinedRoundRect(2, 2, w - 4, h - 4, r - 2, rgb(90, 70, 80), kInk, 2);
            break;
        case 1:
            c.roundRect(3, 3, w - 6, h - 6, r - 3, rgb(255, 190, 40));
            c.roundRect(6, 5, w - 12, h * 0.3f, h * 0.15f, withAlpha(kWhite, 0.5f));
            break;
        case 2:
            c.roundRect(6, 2, w - 12, h - 4, r - 6, rgb(200, 190, 180, 0.8f));
            break;
        default:
            c.outlinedRoundRect(4, 4, w - 8, h - 8, r - 4, rgb(170, 110, 60), kInk, 2);
            break;
    }
}

void paintLock(Canvas& c, const ArtArgs&) {
    float w = c.w();
    c.ring(w / 2, w * 0.38f, w * 0.2f, w * 0.09f, rgb(150, 150, 165));
    // The body starts at 0.4w and covers the lower half of the ring, leaving an arch. Sizes use
    // the width alone, and the lock ends at 0.88w.
    c.outlinedRoundRect(w * 0.2f, w * 0.4f, w * 0.6f, w * 0.48f, 6, rgb(250, 190, 50), kInk, 3);
    c.circle(w / 2, w * 0.6f, w * 0.07f, kInk);
    c.rect(w / 2 - 2, w * 0.6f, 4, w * 0.14f, kInk);
}

void paintFocusRing(Canvas& c, const ArtArgs& a) {
    // A bright band between two dark edges, seen on light panels and dark skies alike; index 1
    // is round (round and square buttons), 0 a pill around wide ones.
    const float w = c.w(), h = c.h(), band = std::min(w, h) * (a.index ? 0.07f : 0.1f);
    // A radius of half the width makes a circle on a square canvas; half the height makes a pill
    // with straight long sides.
    const float r = a.index ? w / 2 : h / 2;
    auto dist = [=](float x, float y) {
        // qx and qy measure how far a point lies beyond the inner box that is left when r is taken
        // off all sides. With w = 100, h = 40 and r = 20, the right end (100, 20) has qx = 20 and
        // qy = 0, so the result is 0; the centre gives -20.
        float qx = std::fabs(x - w / 2) - (w / 2 - r), qy = std::fabs(y - h / 2) - (h / 2 - r);
        float out = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                    std::min(std::max(qx, qy), 0.0f) - r;
        return out;  // negative inside the outer edge
    };
    auto bandOf = [&](float inset, float width, Color col) {
        c.shape(
            0, 0, w, h,
            [=](float x, float y) { return std::fabs(dist(x, y) + inset + width / 2) - width / 2; },
            col);
    };
    // The ink runs from depth 1 to band + 5 and the yellow from 3 to band + 3, so 2 pixels of ink
    // stay visible on both sides. The ink must come first.
    bandOf(1, band + 4, kInk);
    bandOf(3, band, rgb(255, 214, 40));
    bandOf(3, band * 0.35f, rgb(255, 250, 210));
}

void paintGlow(Canvas& c, const ArtArgs&) {
    c.glow(c.w() / 2, c.h() / 2, c.w() / 2, kWhite);
}

void paintLevelButton(Canvas& c, const ArtArgs& a) {
    float w = c.w(), h = c.h();
    // The index is the level number itself: it picks the colour here and is printed below.
    Color face = worldColor(a.index);
    c.roundRect(6, 10, w - 12, h - 12, 20, withAlpha(kInk, 0.35f));
    c.outlinedRoundRect(7, 5, w - 14, h - 16, 18, face, kInk, 3);
    c.roundRect(12, 9, w - 24, h * 0.28f, 10, withAlpha(kWhite, 0.35f));
    stampText(c, std::to_string(a.index), h * 0.42f, w / 2, h / 2 - 4, kWhite, true, kInk);
}

void paintLevelLocked(Canvas& c, const ArtArgs& a) {
    float w = c.w(), h = c.h();
    c.roundRect(6, 10, w - 12, h - 12, 20, withAlpha(kInk, 0.35f));
    // The shadow and face have the same boxes as in paintLevelButton, so unlocking a level changes
    // its look without moving it.
    c.outlinedRoundRect(7, 5, w - 14, h - 16, 18, rgb(160, 160, 175), kInk, 3);
    // The cell is square, 0.6w on a side, because paintLock sizes everything by the width; 0.2w is
    // left free on both sides.
    Canvas mid = c.cell(int(w * 0.2f), int(h * 0.12f), int(w * 0.6f), int(w * 0.6f));
    paintLock(mid, a);
}

void paintLevelEffect(Canvas& c, const ArtArgs& a) {
    // A pulsing golden halo around the newest open level; frame 1 to 6.
    float t = std::sin(float(a.index - 1) / 6 * kPi);
    float cx = c.w() / 2, cy = c.h() / 2;
    // t is 0 in frame 1, 1 in frame 4 and 0.5 in frame 6. The ring therefore grows from 0.4w to
    // 0.46w and from alpha 0.5 to 0.9, then shrinks again.
    c.ring(cx, cy, c.w() * (0.4f + 0.06f * t), 6 + 4 * t, rgb(255, 220, 80, 0.5f + 0.4f * t));
    for (int i = 0; i < 4; ++i) {
        // The sparks are a quarter turn apart and move on 0.4 radians, about 23 degrees, with each
        // frame.
        float ang = float(a.index) * 0.4f + float(i) * kPi / 2;
        c.star(cx + std::cos(ang) * c.w() * 0.44f, cy + std::sin(ang) * c.w() * 0.44f, 7, 2.5f, 4,
               withAlpha(kWhite, 0.6f + 0.4f * t));
    }
}

void paintRainbowFrame(Canvas& c, const ArtArgs& a) {
    static const Color bands[] = {rgb(240, 80, 80),  rgb(250, 160, 60), rgb(250, 230, 80),
                                  rgb(100, 200, 90), rgb(80, 150, 240), rgb(150, 100, 220)};
    float cx = c.w() / 2, cy = c.h() - 4;
    // Index 0 shows nothing and index 5 the full half circle; higher values would run on below the
    // ground line.
    float reveal = float(a.index) / 5;  // the arc grows from the left frame by frame
    // The radius drops by 8 per band, the same as the band's thickness, so the colours touch, with
    // red outermost.
    for (int i = 0; i < 6; ++i)
        c.arc(cx, cy, c.w() * 0.45f - float(i) * 8, 8, kPi, kPi + kPi * reveal, bands[i]);
}

void paintRainFrame(Canvas& c, const ArtArgs& a) {
    Color drop = rgb(120, 180, 255, 0.85f);
    for (int i = 0; i < 18; ++i) {
        // The drop's number and a fixed second argument go into the hash, so a drop keeps its
        // column in all frames. Another second argument gives the height.
        float x = hash01(i, 31) * c.w();
        // A frame moves the drop down a quarter of the height and fmod brings it back to the top,
        // so the fall repeats after four frames. With a height of 100, a drop at 80 goes to 105
        // and wraps to 5.
        float y = std::fmod(hash01(i, 32) * c.h() + float(a.index) * c.h() / 4, c.h());
        c.line(x, y, x - 3, y + 12, 2.5f, drop);
    }
}

void paintMoonFrame(Canvas& c, const ArtArgs& a) {
    crescent(c, c.w() * 0.5f, c.h() * 0.5f, c.w() * 0.26f, rgb(250, 240, 190));
    c.circle(c.w() * 0.42f, c.h() * 0.55f, c.w() * 0.05f, rgb(230, 215, 160));
    for (int i = 0; i < 6; ++i) {
        // Even and odd stars swap on the next frame, so three of the six are bright at any time.
        bool lit = (i + a.index) % 2 == 0;  // the stars twinkle in turns
        float r = lit ? 7 : 4;
        c.star(hash01(i, 41) * c.w(), hash01(i, 42) * c.h() * 0.9f, r, r * 0.35f, 4,
               withAlpha(rgb(255, 250, 210), lit ? 1.0f : 0.6f));
    }
}

void paintSnowFrame(Canvas& c, const ArtArgs& a) {
    for (int i = 0; i < 16; ++i) {
        // The sway of up to 4 pixels depends on frame and flake together, so neighbouring flakes
        // do not move in step.
        float x = hash01(i, 51) * c.w() + std::sin(float(a.index + i)) * 4;
        float y = std::fmod(hash01(i, 52) * c.h() + float(a.index) * c.h() / 4, c.h());
        // The radius comes from its own hash value, from 2 up to 5 pixels, and stays the same
        // while the flake falls.
        c.circle(x, y, 2 + 3 * hash01(i, 53), withAlpha(kWhite, 0.9f));
    }
}

}  // namespace engine::sdl
