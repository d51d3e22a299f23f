// The obstacles of the five worlds: grumpy but friendly creatures and things in the way.

#include <cmath>

#include "platform/sdl/painters.h"

namespace engine::sdl {

namespace {
// Two cross eyes looking left, towards the runner coming from there.
void grumpyEyes(Canvas& c, float x, float y, float s) {
    // The eye centres sit 2s apart and the whites are 1.5s wide, so with s = 10 the fills leave a
    // gap of 5 between them.
    for (float dx : {-s, s}) {
        c.outlinedEllipse(x + dx, y, s * 0.75f, s * 0.9f, kWhite, kInk, s * 0.2f);
        // The offset has the same sign for both eyes, which makes them look left together. The
        // pupil has to follow the white, or the white would cover it.
        c.circle(x + dx - s * 0.25f, y + s * 0.15f, s * 0.38f, kInk);
    }
    // The outer end of the brow is 1.2s above the eye centre and the inner end 0.7s, so the pair
    // slopes down to the middle and reads as a scowl. Swapping the two heights would make the face
    // look worried instead.
    c.line(x - s * 1.7f, y - s * 1.2f, x - s * 0.3f, y - s * 0.7f, s * 0.3f, kInk);
    c.line(x + s * 1.7f, y - s * 1.2f, x + s * 0.3f, y - s * 0.7f, s * 0.3f, kInk);
}

// Same spacing as grumpyEyes, but without brows and with a glint, which comes last because it
// overlaps the pupil.
void happyEyes(Canvas& c, float x, float y, float s) {
    for (float dx : {-s, s}) {
        c.outlinedEllipse(x + dx, y, s * 0.7f, s * 0.85f, kWhite, kInk, s * 0.2f);
        c.circle(x + dx - s * 0.2f, y + s * 0.1f, s * 0.38f, kInk);
        c.circle(x + dx - s * 0.05f, y - s * 0.2f, s * 0.14f, kWhite);
    }
}

// With y pointing down, the angles from 0 to pi run through the lower half of the circle. Cutting
// 0.4 radians from both ends leaves a shorter curve with its corners up.
void smile(Canvas& c, float x, float y, float r) {
    c.arc(x, y, r, r * 0.4f, 0.4f, kPi - 0.4f, kInk);
}
}  // namespace

void paintTree(Canvas& c, const ArtArgs&) {
    // Coordinates are in units of 1/128 of the canvas width, so a 256 pixel width gives k = 2. The
    // height is not read: the trunk ends at y = 158, so a canvas less than 158/128 of its width
    // tall would lose the foot.
    const float k = c.w() / 128;
    // The trunk goes first because the crown, which reaches down to y = 112, has to hide its top
    // at y = 90.
    c.outlinedRoundRect(52 * k, 90 * k, 24 * k, 68 * k, 6 * k, rgb(150, 100, 60), kInk, 3 * k);
    Color leaf = rgb(70, 175, 70);
    // A disc of radius 52 under one of 49 leaves a rim of 3 units, so both must keep the same
    // centre.
    c.circle(64 * k, 60 * k, 52 * k, kInk);
    c.circle(64 * k, 60 * k, 49 * k, leaf);
    c.circle(40 * k, 44 * k, 16 * k, shade(leaf, 1.25f));
    c.circle(88 * k, 80 * k, 12 * k, shade(leaf, 0.85f));
    grumpyEyes(c, 60 * k, 60 * k, 10 * k);
    // From pi to 2 pi the arc runs through the upper half of the circle, which turns the mouth
    // down.
    c.arc(60 * k, 92 * k, 10 * k, 4 * k, kPi + 0.5f, 2 * kPi - 0.5f, kInk);
}

void paintCactus(Canvas& c, const ArtArgs&) {
    const float k = c.w() / 96;
    Color g = rgb(80, 175, 90), e = kInk;
    // The trunk and the four arm pieces are drawn with outlines first. The level pieces reach 6
    // units into the trunk, whose sides are at x = 34 and 62, so no gap shows at the joints.
    c.outlinedRoundRect(34 * k, 14 * k, 28 * k, 110 * k, 14 * k, g, e, 3 * k);
    c.outlinedRoundRect(10 * k, 40 * k, 16 * k, 40 * k, 8 * k, g, e, 3 * k);
    c.outlinedRoundRect(10 * k, 70 * k, 30 * k, 14 * k, 7 * k, g, e, 3 * k);
    c.outlinedRoundRect(70 * k, 30 * k, 16 * k, 40 * k, 8 * k, g, e, 3 * k);
    c.outlinedRoundRect(56 * k, 60 * k, 30 * k, 14 * k, 7 * k, g, e, 3 * k);
    // This repeats the trunk's box without an outline and wipes out the arm lines that cross it.
    // It has to follow the arms and come before the shine, spines and face, which it would
    // otherwise cover.
    c.roundRect(34 * k, 14 * k, 28 * k, 110 * k, 14 * k, g);  // cover the arm joints
    c.roundRect(40 * k, 20 * k, 6 * k, 90 * k, 3 * k, withAlpha(kWhite, 0.25f));
    // Six spines start on the trunk's left side at y = 30, 45 and so on to 105, and point 4 units
    // out and 2 up.
    for (int i = 0; i < 6; ++i)
        c.line(34 * k, (30 + 15 * float(i)) * k, 30 * k, (28 + 15 * float(i)) * k, 2 * k, kInk);
    grumpyEyes(c, 48 * k, 44 * k, 6 * k);
    c.outlinedCircle(48 * k, 10 * k, 7 * k, rgb(255, 120, 170), kInk, 2 * k);
}

void paintDragon(Canvas& c, const ArtArgs&) {
    // The drawing runs from back to front: wing and tail, body, head, snout, then the horns, face
    // and legs. A part moved earlier in this order may vanish behind a later one.
    const float k = c.w() / 192;
    Color body = rgb(120, 200, 80), belly = rgb(250, 230, 140);
    // wing behind
    c.outlinedPolygon({{100 * k, 50 * k}, {150 * k, 6 * k}, {170 * k, 40 * k}, {140 * k, 70 * k}},
                      rgb(240, 120, 90), kInk, 3 * k);
    // tail to the right, head on the left facing the runner
    c.outlinedPolygon({{120 * k, 90 * k}, {186 * k, 110 * k}, {170 * k, 96 * k}, {186 * k, 84 * k}},
                      body, kInk, 3 * k);
    // The body covers x from 60 to 160, so it hides the tail's root at x = 120 and the lower part
    // of the wing.
    c.outlinedEllipse(110 * k, 88 * k, 50 * k, 34 * k, body, kInk, 3 * k);
    c.ellipse(104 * k, 100 * k, 32 * k, 18 * k, belly);
    c.outlinedEllipse(50 * k, 58 * k, 36 * k, 28 * k, body, kInk, 3 * k);
    // The snout overlaps the head's left side and its fill covers the head's outline there, so it
    // must follow the head and come before the nostril.
    c.outlinedEllipse(24 * k, 70 * k, 20 * k, 14 * k, shade(body, 1.2f), kInk, 3 * k);
    c.circle(14 * k, 66 * k, 3 * k, kInk);
    c.polygon({{50 * k, 30 * k}, {58 * k, 12 * k}, {64 * k, 34 * k}}, rgb(255, 240, 200));
    c.polygon({{66 * k, 34 * k}, {76 * k, 18 * k}, {78 * k, 42 * k}}, rgb(255, 240, 200));
    grumpyEyes(c, 52 * k, 52 * k, 7 * k);
    // The legs start at y = 112, above the body's lowest point at 122, and are drawn after it, so
    // they stand in front.
    for (float x : {90.0f, 130.0f})
        c.outlinedRoundRect(x * k, 112 * k, 14 * k, 24 * k, 6 * k, body, kInk, 3 * k);
}

void paintFireball(Canvas& c, const ArtArgs&) {
    const float w = c.w(), h = c.h();
    // The tail is three ellipses that shrink and fade to the right. Their right ends fall at 0.85,
    // 0.91 and 0.97 of the width, so a fourth step would come to about 1.03 and leave the canvas.
    for (int i = 0; i < 3; ++i)
        c.ellipse(w * (0.55f + 0.12f * float(i)), h / 2, w * (0.3f - 0.06f * float(i)),
                  h * (0.3f - 0.06f * float(i)),
                  withAlpha(rgb(255, 120, 30), 0.6f - 0.15f * float(i)));
    // The core's radii depend on the height alone, so it stays round when the canvas is stretched.
    // Its left edge is at 0.35w - 0.4h, so the canvas must be about 1.15 times as wide as it is
    // tall to hold it. The centres shift left as the discs shrink, which puts the brightest spot
    // in front.
    c.circle(w * 0.35f, h / 2, h * 0.4f, rgb(240, 80, 20));
    c.circle(w * 0.33f, h / 2, h * 0.28f, rgb(255, 180, 40));
    c.circle(w * 0.31f, h / 2, h * 0.14f, rgb(255, 250, 200));
}

void paintPenguin(Canvas& c, const ArtArgs&) {
    const float k = c.w() / 96;
    Color black = rgb(40, 50, 70);
    // The dark body comes first; the white belly is 12 units narrower on both sides and leaves a
    // dark border around it.
    c.outlinedEllipse(48 * k, 72 * k, 36 * k, 48 * k, black, kInk, 3 * k);
    c.ellipse(48 * k, 80 * k, 24 * k, 36 * k, kWhite);
    // The wings are centred near the body's edges at x = 12 and 84, so about half of the width
    // sticks out.
    c.outlinedEllipse(14 * k, 76 * k, 8 * k, 22 * k, black, kInk, 2 * k);
    c.outlinedEllipse(82 * k, 76 * k, 8 * k, 22 * k, black, kInk, 2 * k);
    happyEyes(c, 48 * k, 50 * k, 8 * k);
    c.outlinedPolygon({{38 * k, 62 * k}, {58 * k, 62 * k}, {48 * k, 72 * k}}, rgb(255, 170, 40),
                      kInk, 2 * k);
    // The feet are centred on y = 120, the body's lowest point, and are drawn over it so that both
    // halves show.
    c.outlinedEllipse(36 * k, 120 * k, 10 * k, 5 * k, rgb(255, 170, 40), kInk, 2 * k);
    c.outlinedEllipse(60 * k, 120 * k, 10 * k, 5 * k, rgb(255, 170, 40), kInk, 2 * k);
    c.roundRect(24 * k, 34 * k, 48 * k, 6 * k, 3 * k, rgb(230, 60, 60));  // a warm scarf
}

void paintYeti(Canvas& c, const ArtArgs&) {
    const float k = c.w() / 160;
    Color fur = rgb(245, 248, 255), face = rgb(140, 190, 235);
    c.outlinedEllipse(80 * k, 110 * k, 62 * k, 74 * k, fur, rgb(120, 150, 190), 4 * k);
    // Nine tufts in steps of pi/8 include both ends of the upper half circle. For i = 4 the angle
    // is 1.5 pi and the centre (80, 30), so the tuft reaches y = 20, well above the body's top at
    // 36. They have no outline and paint over the body's edge, which makes it look shaggy.
    for (int i = 0; i < 9; ++i) {
        float a = kPi + float(i) * kPi / 8;
        c.circle(80 * k + std::cos(a) * 60 * k, 100 * k + std::sin(a) * 70 * k, 10 * k, fur);
    }
    c.outlinedEllipse(22 * k, 120 * k, 16 * k, 40 * k, fur, rgb(120, 150, 190), 3 * k);
    c.outlinedEllipse(138 * k, 120 * k, 16 * k, 40 * k, fur, rgb(120, 150, 190), 3 * k);
    // The face goes over body and tufts, and the eyes, mouth and fangs then build on it in that
    // order.
    c.outlinedEllipse(80 * k, 80 * k, 36 * k, 30 * k, face, kInk, 3 * k);
    grumpyEyes(c, 80 * k, 74 * k, 8 * k);
    c.outlinedEllipse(80 * k, 98 * k, 14 * k, 6 * k, rgb(80, 40, 80), kInk, 2 * k);
    // The fangs hang from y = 93 to 101 inside the mouth, which ends at 104, so they must be drawn
    // after it.
    c.polygon({{70 * k, 93 * k}, {74 * k, 101 * k}, {78 * k, 93 * k}}, kWhite);
    c.polygon({{82 * k, 93 * k}, {86 * k, 101 * k}, {90 * k, 93 * k}}, kWhite);
}

void paintIceball(Canvas& c, const ArtArgs&) {
    // The margin of 3 is in pixels and leaves room for the outline at any size: a width of 64
    // gives r = 29. The radius follows the width alone, so the canvas should be at least as tall
    // as it is wide.
    float cx = c.w() / 2, cy = c.h() / 2, r = c.w() / 2 - 3;
    c.outlinedCircle(cx, cy, r, rgb(190, 230, 255), rgb(90, 150, 210), 3);
    // An inner radius of 0.2r against 0.7r makes the six points thin, like an ice crystal.
    c.star(cx, cy, r * 0.7f, r * 0.2f, 6, withAlpha(kWhite, 0.8f));
    c.circle(cx - r * 0.4f, cy - r * 0.4f, r * 0.2f, kWhite);
}

void paintSnake(Canvas& c, const ArtArgs&) {
    const float k = c.w() / 128;
    Color g = rgb(120, 190, 60);
    // The body takes two passes. All ink discs come first, because in a single loop the ink of one
    // segment would cut across the colour of the one before it.
    for (int i = 0; i < 12; ++i) {
        float t = float(i) / 11;
        float x = (110 - 80 * t) * k, y = (80 - 10 * std::sin(t * 3 * kPi)) * k;
        c.circle(x, y, (13 - 3 * t) * k, kInk);
    }
    for (int i = 0; i < 12; ++i) {
        float t = float(i) / 11;
        // The position must match the first pass exactly. The radii there are 2.5 units larger,
        // which leaves an even rim along the body. Centres are about 7.3 units apart in x, less
        // than the smallest radius of 7.5, so the discs join up.
        float x = (110 - 80 * t) * k, y = (80 - 10 * std::sin(t * 3 * kPi)) * k;
        // Even segments are yellow and odd ones green; the last, i = 11, is green and sits next to
        // the green head.
        c.circle(x, y, (10.5f - 3 * t) * k, i % 2 ? g : rgb(240, 210, 60));
    }
    c.outlinedEllipse(26 * k, 48 * k, 22 * k, 18 * k, g, kInk, 3 * k);
    grumpyEyes(c, 24 * k, 42 * k, 6 * k);
    c.line(6 * k, 56 * k, -2 * k, 60 * k, 3 * k, rgb(230, 50, 60));
}

void paintSpider(Canvas& c, const ArtArgs&) {
    const float k = c.w() / 128;
    // The thread starts at the very top of the canvas, so the spider seems to hang from something
    // above it.
    c.line(64 * k, 0, 64 * k, 40 * k, 2 * k, rgb(220, 220, 230));
    // Both legs of a pair start on the centre line and mirror each other around x = 64. The body
    // is drawn afterwards and hides where they meet.
    for (int i = 0; i < 4; ++i) {
        float y = (60 + 10 * float(i)) * k;
        c.line(64 * k, y, 14 * k, y + 20 * k, 5 * k, kInk);
        c.line(64 * k, y, 114 * k, y + 20 * k, 5 * k, kInk);
    }
    c.outlinedCircle(64 * k, 72 * k, 30 * k, rgb(110, 60, 140), kInk, 3 * k);
    c.circle(54 * k, 62 * k, 8 * k, withAlpha(kWhite, 0.25f));
    grumpyEyes(c, 64 * k, 70 * k, 8 * k);
}

void paintNet(Canvas& c, const ArtArgs&) {
    float cx = c.w() / 2, cy = c.h() / 2;
    Color silk = rgb(235, 240, 250, 0.85f);
    // Eight spokes at 45 degree steps end at cx and cy times the cosine and sine, so they touch
    // the middle of all four canvas sides.
    for (int i = 0; i < 8; ++i) {
        float a = float(i) * kPi / 4;
        c.line(cx, cy, cx + std::cos(a) * cx, cy + std::sin(a) * cy, 2, silk);
    }
    // Dividing by 4.5 rather than 4 keeps the outer ring inside the spoke ends: with cx = 45 the
    // radii are 10, 20, 30 and 40.
    for (int r = 1; r <= 4; ++r)
        c.ring(cx, cy, float(r) * cx / 4.5f, 1.5f, silk);
}

void paintCat(Canvas& c, const ArtArgs&) {
    const float k = c.w() / 112;
    // A ginger cat: it stands out from the night world's dark hills and trees.
    Color fur = rgb(238, 150, 62);
    // The glow is drawn before the cat, so that it lightens the background and not the fur.
    c.glow(58 * k, 62 * k, 56 * k, rgb(255, 240, 200, 0.35f));
    c.outlinedPolygon({{96 * k, 80 * k}, {110 * k, 30 * k}, {104 * k, 80 * k}}, fur, kInk,
                      3 * k);  // tail
    c.outlinedEllipse(60 * k, 84 * k, 36 * k, 24 * k, fur, kInk, 3 * k);
    // The ears come before the head, whose disc covers their lower corners.
    c.outlinedPolygon({{22 * k, 30 * k}, {28 * k, 8 * k}, {42 * k, 24 * k}}, fur, kInk, 3 * k);
    c.outlinedPolygon({{50 * k, 24 * k}, {64 * k, 8 * k}, {68 * k, 30 * k}}, fur, kInk, 3 * k);
    c.outlinedCircle(44 * k, 46 * k, 26 * k, fur, kInk, 3 * k);
    for (float x : {34.0f, 54.0f}) {
        c.ellipse(x * k, 44 * k, 6 * k, 7 * k, rgb(255, 230, 80));
        // The slit has the same centre as the yellow iris and is a third of its width, so the cat
        // looks straight ahead.
        c.ellipse(x * k, 44 * k, 2 * k, 6 * k, kInk);
    }
    c.polygon({{41 * k, 54 * k}, {47 * k, 54 * k}, {44 * k, 58 * k}}, rgb(255, 140, 160));
    c.line(20 * k, 56 * k, 36 * k, 57 * k, 1.5f * k, kWhite);
    c.line(52 * k, 57 * k, 68 * k, 56 * k, 1.5f * k, kWhite);
}

void paintRobot(Canvas& c, const ArtArgs&) {
    const float k = c.w() / 128;
    Color metal = rgb(170, 180, 200);
    // The antenna ends at y = 24, two units below the head's top edge, and the head drawn later
    // hides that end.
    c.line(64 * k, 4 * k, 64 * k, 24 * k, 4 * k, kInk);
    c.circle(64 * k, 6 * k, 6 * k, rgb(255, 80, 80));
    c.outlinedRoundRect(30 * k, 22 * k, 68 * k, 50 * k, 12 * k, metal, kInk, 3 * k);
    c.outlinedRoundRect(40 * k, 34 * k, 48 * k, 22 * k, 8 * k, rgb(40, 50, 70), kInk, 2 * k);
    c.circle(54 * k, 45 * k, 6 * k, rgb(120, 255, 200));
    c.circle(74 * k, 45 * k, 6 * k, rgb(120, 255, 200));
    c.outlinedRoundRect(22 * k, 78 * k, 84 * k, 56 * k, 10 * k, metal, kInk, 3 * k);
    c.outlinedCircle(64 * k, 104 * k, 12 * k, rgb(255, 200, 60), kInk, 2 * k);
    c.outlinedRoundRect(36 * k, 136 * k, 18 * k, 20 * k, 4 * k, shade(metal, 0.8f), kInk, 3 * k);
    c.outlinedRoundRect(74 * k, 136 * k, 18 * k, 20 * k, 4 * k, shade(metal, 0.8f), kInk, 3 * k);
    c.outlinedRoundRect(2 * k, 84 * k, 16 * k, 36 * k, 6 * k, shade(metal, 0.9f), kInk, 3 * k);
}

void paintLaser(Canvas& c, const ArtArgs&) {
    // Both bars use half their own height as the corner radius, which gives fully round ends.
    // Sizes are shares of the canvas, so the beam can be stretched to any length; the pale core
    // lies on the wider, half transparent halo.
    c.roundRect(0, c.h() * 0.15f, c.w(), c.h() * 0.7f, c.h() * 0.35f, rgb(255, 60, 120, 0.5f));
    c.roundRect(2, c.h() * 0.35f, c.w() - 4, c.h() * 0.3f, c.h() * 0.15f, rgb(255, 220, 240));
}

void paintCrab(Canvas& c, const ArtArgs&) {
    const float k = c.w() / 128;
    Color red = rgb(240, 90, 70);
    // Legs, claws and arms come before the body, which covers their inner ends.
    for (int i = 0; i < 3; ++i) {
        float x = (40 + 24 * float(i)) * k;
        c.line(x, 70 * k, x - 10 * k, 90 * k, 5 * k, kInk);
    }
    c.outlinedCircle(18 * k, 36 * k, 14 * k, red, kInk, 3 * k);
    c.outlinedCircle(110 * k, 36 * k, 14 * k, red, kInk, 3 * k);
    c.polygon({{10 * k, 30 * k}, {22 * k, 34 * k}, {10 * k, 40 * k}}, kInk);
    c.line(24 * k, 48 * k, 40 * k, 62 * k, 6 * k, kInk);
    c.line(104 * k, 48 * k, 88 * k, 62 * k, 6 * k, kInk);
    c.outlinedEllipse(64 * k, 66 * k, 40 * k, 22 * k, red, kInk, 3 * k);
    // The stalks start just inside the body's top edge, and the eyes drawn next cover their upper
    // ends.
    c.line(54 * k, 46 * k, 52 * k, 30 * k, 3 * k, kInk);
    c.line(74 * k, 46 * k, 76 * k, 30 * k, 3 * k, kInk);
    happyEyes(c, 64 * k, 28 * k, 7 * k);
    smile(c, 64 * k, 68 * k, 7 * k);
}

void paintTurtle(Canvas& c, const ArtArgs&) {
    const float k = c.w() / 144;
    Color skin = rgb(120, 200, 120), shell = rgb(60, 150, 90);
    // Feet and tail come before the shell so that it overlaps them.
    for (float x : {52.0f, 108.0f})
        c.outlinedEllipse(x * k, 84 * k, 11 * k, 8 * k, skin, kInk, 3 * k);
    c.outlinedPolygon({{128 * k, 66 * k}, {142 * k, 72 * k}, {126 * k, 76 * k}}, skin, kInk, 2 * k);
    c.outlinedEllipse(82 * k, 58 * k, 46 * k, 30 * k, shell, kInk, 3 * k);
    c.rect(38 * k, 70 * k, 88 * k, 8 * k, rgb(250, 220, 120));  // the shell's rim
    for (int i = 0; i < 3; ++i)
        c.outlinedCircle((62 + 20 * float(i)) * k, 50 * k, 8 * k, shade(shell, 1.3f),
                         shade(shell, 0.7f), 2 * k);
    // The head pokes out in front, towards the runner.
    c.outlinedEllipse(24 * k, 58 * k, 18 * k, 15 * k, skin, kInk, 3 * k);
    c.circle(18 * k, 54 * k, 4 * k, kInk);
    c.circle(17 * k, 53 * k, 1.5f * k, kWhite);
    smile(c, 18 * k, 62 * k, 5 * k);
}

void paintScorpion(Canvas& c, const ArtArgs&) {
    const float k = c.w() / 128;
    Color body = rgb(200, 130, 60);
    // The angle runs from straight up to about 0.68 radians, so the segments go from (92, 26) at
    // the tip down to about (109, 75) beside the body. Changing the step or the count moves the
    // lower end away from the body.
    for (int i = 0; i < 6; ++i) {
        float a = -kPi / 2 + float(i) * 0.45f;
        c.outlinedCircle((92 + std::cos(a) * 22) * k, (56 + std::sin(a) * 30) * k, 9 * k, body,
                         kInk, 2.5f * k);
    }
    // The sting lies over the first segment, so it has to be drawn after the loop.
    c.outlinedPolygon({{100 * k, 20 * k}, {86 * k, 22 * k}, {94 * k, 32 * k}}, rgb(240, 60, 60),
                      kInk, 2 * k);
    for (int i = 0; i < 3; ++i)
        c.line((44 + 14 * float(i)) * k, 86 * k, (38 + 14 * float(i)) * k, 104 * k, 4 * k, kInk);
    c.outlinedEllipse(62 * k, 84 * k, 36 * k, 16 * k, body, kInk, 3 * k);
    c.outlinedCircle(18 * k, 74 * k, 12 * k, body, kInk, 3 * k);
    c.polygon({{6 * k, 70 * k}, {20 * k, 74 * k}, {6 * k, 80 * k}}, kInk);
    grumpyEyes(c, 40 * k, 74 * k, 5 * k);
}

void paintOctopus(Canvas& c, const ArtArgs&) {
    const float k = c.w() / 144;
    Color pink = rgb(240, 120, 190);
    // Adding i to the sine's argument gives the six arms different bends. An arm drops from y =
    // 100 to 150 while its radius shrinks from 10 to 5; steps of 10 are less than the sum of
    // neighbouring radii, so no gaps open.
    for (int i = 0; i < 6; ++i) {
        float x = (28 + 18 * float(i)) * k;
        for (int j = 0; j < 6; ++j) {
            float t = float(j) / 5;
            c.circle(x + std::sin(t * kPi + float(i)) * 8 * k, (100 + 50 * t) * k, (10 - 5 * t) * k,
                     j == 5 ? shade(pink, 0.8f) : pink);
        }
    }
    // The head reaches y = 112 and covers the tops of the arms, which is why it follows them.
    c.outlinedEllipse(72 * k, 64 * k, 50 * k, 48 * k, pink, kInk, 3 * k);
    c.circle(52 * k, 40 * k, 10 * k, withAlpha(kWhite, 0.3f));
    grumpyEyes(c, 72 * k, 66 * k, 10 * k);
    c.outlinedCircle(72 * k, 94 * k, 6 * k, rgb(160, 50, 110), kInk, 2 * k);
}

void paintBubble(Canvas& c, const ArtArgs&) {
    // The width gives the centre in both directions, so the bubble needs a canvas at least as tall
    // as it is wide.
    float cx = c.w() / 2, r = c.w() / 2 - 3;
    c.circle(cx, cx, r, rgb(180, 230, 255, 0.35f));
    c.ring(cx, cx, r, 2.5f, rgb(230, 250, 255, 0.9f));
    // These angles, about 207 to 261 degrees, lie in the upper left of the circle.
    c.arc(cx, cx, r * 0.7f, r * 0.15f, kPi * 1.15f, kPi * 1.45f, withAlpha(kWhite, 0.9f));
}

}  // namespace engine::sdl
