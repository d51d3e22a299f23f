// The runner: a round little hero with big eyes and quick feet, on the sprite sheet (8 running
// frames a row: normal, star power, and the top row with the dizzy death frame) and on the
// menu's portraits and animations.

#include <cmath>

#include "platform/sdl/painters.h"

namespace engine::sdl {

namespace {
constexpr Color kShoe = rgb(240, 90, 60);
constexpr Color kBelly = rgb(255, 244, 214);
constexpr Color kCheek = rgb(255, 130, 150, 0.7f);
constexpr Color kTear = rgb(90, 180, 255);
constexpr Color kStarBody = rgb(255, 206, 48);

// k scales the thickness and the end piece but not the end points, so callers can pass k * 0.8 for
// thinner arms without moving them. The coloured line is half as wide as the ink below it, which
// leaves an outline on both sides.
void limb(Canvas& c, float x0, float y0, float x1, float y1, float k, Color end) {
    c.line(x0, y0, x1, y1, 7 * k, kInk);
    c.line(x0, y0, x1, y1, 3.5f * k, shade(end, 0.9f));
    c.outlinedEllipse(x1, y1, 5.5f * k, 4 * k, end, kInk, 2 * k);
}

void xEye(Canvas& c, float x, float y, float k) {
    c.line(x - 4 * k, y - 4 * k, x + 4 * k, y + 4 * k, 3 * k, kInk);
    c.line(x - 4 * k, y + 4 * k, x + 4 * k, y - 4 * k, 3 * k, kInk);
}
}  // namespace

// Works out the pose first and then paints from back to front: star effects, far limbs, body,
// face, near limbs. When several flags are set, the face follows dizzy before cry before cheer.
void drawRunner(Canvas& c, const Pose& p) {
    // The smaller side sets the scale, so the figure keeps its proportions in a cell that is not
    // square.
    const float k = std::min(c.w(), c.h()) / 96.0f;
    const float turn = 2 * kPi * p.phase;
    const bool running = !p.dizzy && !p.cheer && !p.cry;
    const float cx = c.w() / 2;
    // The absolute sine gives two hops in one cycle, one for each step. At phase 0.25 the body is
    // 4k higher than at phase 0. The bob is in pixels and is not scaled by k.
    const float cy = c.h() * 0.54f - p.bob - (running ? std::fabs(std::sin(turn)) * 4 * k : 0);
    const Color body = p.star ? kStarBody : p.body;
    const Color edge = p.star ? rgb(196, 110, 10) : kInk;

    if (p.star) {
        c.glow(cx, cy, 46 * k, rgb(255, 230, 90, 0.95f));
        for (int i = 0; i < 5; ++i) {
            // Five sparks, 72 degrees apart, go once round the body as phase runs from 0 to 1, so
            // the cycle closes without a jump.
            float a = turn + float(i) * 2 * kPi / 5;
            c.star(cx + std::cos(a) * 38 * k, cy + std::sin(a) * 36 * k, 6 * k, 2.5f * k, 4,
                   kWhite);
        }
    }

    // Limbs swing in opposite pairs; the far pair is drawn behind the body.
    float swing = running ? std::sin(turn) : 0;
    // The cosine is positive while the sine grows, so a foot is lifted as it moves forward and
    // stays down as it moves back. The other foot uses the negative cosine and takes its turn in
    // the second half.
    float lift = running ? std::max(0.0f, std::cos(turn)) * 6 * k : 0;
    float hipY = cy + 22 * k, legL = 15 * k;
    auto foot = [&](float s, float up) { return Vec2{cx + s * 14 * k, hipY + legL - up}; };
    Vec2 backFoot = foot(-swing, running ? std::max(0.0f, -std::cos(turn)) * 6 * k : 0);
    Vec2 frontFoot = foot(swing, lift);
    // Dizzy feet get fixed places, spread apart and not level, so phase has no effect on them.
    if (p.dizzy) backFoot = {cx - 16 * k, hipY + 10 * k}, frontFoot = {cx + 18 * k, hipY + 6 * k};
    Color shoe = p.star ? rgb(255, 150, 40) : kShoe;
    limb(c, cx - 4 * k, hipY, backFoot.x, backFoot.y, k, shade(shoe, 0.8f));
    // A cheering runner has both arms raised; they are drawn at the end, so the hanging far arm is
    // left out here.
    if (!p.cheer)
        limb(c, cx - 14 * k, cy + 10 * k, cx - 30 * k - swing * 5 * k, cy + 12 * k + swing * 6 * k,
             k * 0.8f, shade(body, 0.85f));

    c.outlinedCircle(cx, cy, 28 * k, body, edge, 3 * k);
    c.ellipse(cx + 4 * k, cy + 10 * k, 16 * k, 12 * k, p.star ? rgb(255, 246, 190) : kBelly);
    c.ellipse(cx - 10 * k, cy - 14 * k, 7 * k, 4 * k, withAlpha(kWhite, 0.45f));  // shine
    // A curly tuft on top.
    c.line(cx - 2 * k, cy - 26 * k, cx + 3 * k, cy - 37 * k, 4 * k, edge);
    c.outlinedCircle(cx + 5 * k, cy - 38 * k, 4 * k, body, edge, 2 * k);

    // The eyes lie 5 and 19 units right of the centre, and the mouth at 12 is midway between them,
    // so the face is turned to the right.
    const float ex1 = cx + 5 * k, ex2 = cx + 19 * k, ey = cy - 6 * k;
    if (p.dizzy) {
        xEye(c, ex1, ey, k);
        xEye(c, ex2, ey, k);
        c.outlinedEllipse(cx + 12 * k, cy + 8 * k, 5 * k, 6 * k, rgb(120, 30, 40), kInk, 2 * k);
        c.ellipse(ex1 - 2 * k, ey + 10 * k, 2.5f * k, 5 * k, kTear);
        c.ellipse(ex2 + 3 * k, ey + 11 * k, 2.5f * k, 5 * k, kTear);
        // Three stars stand on a flat ellipse, 20 wide and 5 high in radius, which looks like a
        // ring seen from the side.
        for (int i = 0; i < 3; ++i) {
            float a = float(i) * 2 * kPi / 3;
            c.star(cx + std::cos(a) * 20 * k, cy - 40 * k + std::sin(a) * 5 * k, 6 * k, 2.5f * k, 5,
                   kGold);
        }
    } else if (p.cry) {
        c.arc(ex1, ey + 2 * k, 4 * k, 2.5f * k, kPi + 0.3f, 2 * kPi - 0.3f, kInk);
        c.arc(ex2, ey + 2 * k, 4 * k, 2.5f * k, kPi + 0.3f, 2 * kPi - 0.3f, kInk);
        c.arc(cx + 12 * k, cy + 14 * k, 6 * k, 2.5f * k, kPi + 0.4f, 2 * kPi - 0.4f, kInk);
        // The bob was already subtracted in cy, so adding it here moves the first tear down the
        // face by that amount; the second one lags at 0.7 of it.
        float drop = p.bob;  // the crying frames move the tears down
        c.ellipse(ex1 - 1 * k, ey + 8 * k + drop, 2.5f * k, 5 * k, kTear);
        c.ellipse(ex2 + 2 * k, ey + 9 * k + drop * 0.7f, 2.5f * k, 5 * k, kTear);
    } else {
        for (float ex : {ex1, ex2}) {
            c.outlinedEllipse(ex, ey, 5.5f * k, 7 * k, kWhite, kInk, 1.5f * k);
            c.circle(ex + 2 * k, ey + 1 * k, 3.2f * k, kInk);
            c.circle(ex + 3 * k, ey - 1 * k, 1.2f * k, kWhite);
        }
        c.ellipse(cx + 24 * k, cy + 5 * k, 3.5f * k, 2.5f * k, kCheek);
        c.ellipse(cx - 1 * k, cy + 5 * k, 3.5f * k, 2.5f * k, kCheek);
        if (p.cheer)
            c.outlinedEllipse(cx + 12 * k, cy + 7 * k, 5 * k, 4 * k, rgb(200, 50, 70), kInk, 2 * k);
        else
            c.arc(cx + 12 * k, cy + 3 * k, 5 * k, 2.5f * k, 0.4f, kPi - 0.4f, kInk);
    }

    // The near leg and arm come after the body and face so that they pass in front.
    limb(c, cx + 4 * k, hipY, frontFoot.x, frontFoot.y, k, shoe);
    if (p.cheer) {
        // The wave is added on one side and subtracted on the other, so one hand rises as the
        // other sinks.
        float wave = std::sin(turn) * 4 * k;
        limb(c, cx - 20 * k, cy - 4 * k, cx - 32 * k, cy - 24 * k + wave, k * 0.8f, body);
        limb(c, cx + 20 * k, cy - 4 * k, cx + 32 * k, cy - 24 * k - wave, k * 0.8f, body);
    } else {
        limb(c, cx + 16 * k, cy + 14 * k, cx + 30 * k + swing * 5 * k, cy + 16 * k - swing * 6 * k,
             k * 0.8f, body);
    }
}

void paintPlayerSheet(Canvas& c, const ArtArgs&) {
    // The sheet is eight cells by three; pixels left over by the integer division stay unpainted
    // at the right and bottom.
    const int cw = c.width() / 8, ch = c.height() / 3;
    for (int col = 0; col < 8; ++col) {
        // The game steps the offset from 0.875 down to 0, so the cycle runs right to left.
        float phase = float(7 - col) / 8;
        Canvas normal = c.cell(col * cw, 2 * ch, cw, ch);
        drawRunner(normal, {.phase = phase});
        Canvas star = c.cell(col * cw, ch, cw, ch);
        drawRunner(star, {.phase = phase, .star = true});
        // Top row: the dizzy death frame in the seventh cell, cheering jumps around it.
        Canvas top = c.cell(col * cw, 0, cw, ch);
        if (col == 6)
            drawRunner(top, {.dizzy = true});
        else
            drawRunner(top, {.phase = phase, .cheer = true, .bob = 4});
    }
}

static const Color kPortraitColors[10] = {
    rgb(64, 170, 235),  rgb(240, 96, 96),   rgb(110, 200, 90), rgb(250, 170, 60),
    rgb(170, 110, 230), rgb(255, 130, 190), rgb(60, 200, 190), rgb(140, 150, 170),
    rgb(230, 210, 80),  rgb(120, 90, 60),
};

void paintPortrait(Canvas& c, const ArtArgs& a) {
    // Index 1 takes the first colour, 10 the last, and 11 starts again. Adding 10 lets index 0
    // give 9 instead of a negative position.
    Color body = kPortraitColors[(a.index - 1 + 10) % 10];
    c.outlinedCircle(c.w() / 2, c.h() / 2, c.w() / 2 - 3, shade(body, 1.7f), kInk, 3);
    Canvas inner = c.cell(6, 10, c.width() - 12, c.height() - 12);
    // At phase 0.25 the sine is 1, so the portrait shows the widest stride.
    drawRunner(inner, {.phase = 0.25f, .body = body});
}

void paintHappyFrame(Canvas& c, const ArtArgs& a) {
    float t = float(a.index) / 8;
    // Two jumps fit into eight frames: the bob is 10 at index 2 and 6, and 0 at 0 and 4.
    drawRunner(c, {.phase = t, .cheer = true, .bob = std::fabs(std::sin(t * 2 * kPi)) * 10});
}

void paintCryFrame(Canvas& c, const ArtArgs& a) {
    // Counting starts at 1, so frames 1, 2 and 3 have a bob of 0, 3 and 6.
    drawRunner(c, {.cry = true, .bob = float(a.index - 1) * 3});
}

}  // namespace engine::sdl
