// Skies, backdrops, mountains and ground for the five worlds. Each is drawn from the world's
// palette; backdrops and ground tile sideways, so everything near an edge is drawn again one
// picture-width away.

#include <cmath>
#include <vector>

#include "platform/sdl/painters.h"

namespace engine::sdl {

// Paints one scenery layer per call onto the canvas it is given. The painters outside the unnamed
// namespace are the entry points: where colours depend on the world they look up its palette, then
// lay shapes from back to front, so the order of calls decides what hides what. The helpers in the
// unnamed namespace draw one motif at a given spot and size. The hill line ties the backdrop
// together, as the same function both shapes the ground and sets how high the trees stand. The
// palette table is the only state that outlives a call, and it is constant.
const Palette& palette(World w) {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const Palette p[] = {
        // base: sunny grassland with desert touches
        {.skyTop = rgb(90, 180, 250),
         .skyBottom = rgb(200, 240, 255),
         .hillFar = rgb(150, 210, 120),
         .hillNear = rgb(110, 190, 90),
         .soil = rgb(196, 130, 70),
         .soilDark = rgb(150, 92, 50),
         .top = rgb(110, 200, 70),
         .topDark = rgb(60, 150, 50),
         .mountain = rgb(214, 160, 100),
         .mountainLight = rgb(238, 196, 130),
         .cap = rgb(250, 230, 180),
         .accent = rgb(240, 200, 100)},
        // snow
        {.skyTop = rgb(150, 200, 240),
         .skyBottom = rgb(235, 246, 255),
         .hillFar = rgb(215, 232, 248),
         .hillNear = rgb(240, 248, 255),
         .soil = rgb(120, 170, 210),
         .soilDark = rgb(90, 135, 185),
         .top = rgb(250, 252, 255),
         .topDark = rgb(200, 220, 240),
         .mountain = rgb(120, 150, 190),
         .mountainLight = rgb(160, 185, 215),
         .cap = rgb(250, 252, 255),
         .accent = rgb(70, 120, 80)},
        // rain: grey-blue and wet
        {.skyTop = rgb(90, 105, 130),
         .skyBottom = rgb(160, 175, 190),
         .hillFar = rgb(95, 125, 120),
         .hillNear = rgb(70, 105, 90),
         .soil = rgb(110, 85, 70),
         .soilDark = rgb(80, 60, 50),
         .top = rgb(70, 140, 90),
         .topDark = rgb(45, 100, 70),
         .mountain = rgb(100, 110, 130),
         .mountainLight = rgb(130, 140, 160),
         .cap = rgb(190, 200, 215),
         .accent = rgb(150, 200, 240)},
        // night: dark blue, moon and stars
        {.skyTop = rgb(15, 20, 60),
         .skyBottom = rgb(60, 50, 120),
         .hillFar = rgb(40, 50, 100),
         .hillNear = rgb(30, 38, 80),
         .soil = rgb(70, 60, 100),
         .soilDark = rgb(50, 42, 75),
         .top = rgb(50, 120, 120),
         .topDark = rgb(30, 85, 95),
         .mountain = rgb(60, 60, 120),
         .mountainLight = rgb(85, 85, 150),
         .cap = rgb(170, 180, 230),
         .accent = rgb(255, 230, 120)},
        // beach: sand and sea
        {.skyTop = rgb(60, 190, 250),
         .skyBottom = rgb(190, 240, 255),
         .hillFar = rgb(40, 170, 210),
         .hillNear = rgb(250, 225, 160),
         .soil = rgb(240, 205, 130),
         .soilDark = rgb(215, 170, 100),
         .top = rgb(255, 236, 180),
         .topDark = rgb(230, 200, 140),
         .mountain = rgb(190, 150, 110),
         .mountainLight = rgb(215, 180, 140),
         .cap = rgb(90, 180, 80),
         .accent = rgb(255, 120, 100)},
    };
    // The world's value is the index and is not range-checked: the entries must stay in the order
    // of the World values, and a new world needs its own entry here.
    return p[int(w)];
}

namespace {
// A hill line that tiles: a sum of waves whose periods divide the picture width.
float hillLine(float x, float w, float base, float amp, int seed) {
    // An even seed gives 1, 2 and 3 whole waves across the width, an odd one 2, 3 and 4. Whole
    // waves make the line at x and at x + w equal, which is what lets it tile. The seed also
    // shifts the phase, so two lines of the same parity still differ.
    float y = base;
    for (int i = 1; i <= 3; ++i) {
        float f = float(i + seed % 2) * 2 * kPi / w;
        // The waves shrink as amp, amp / 2 and amp / 3, so together they stray at most about 1.83
        // amp from the base.
        y += amp / float(i) * std::sin(x * f + float(seed * 7 + i));
    }
    return y;
}

// Fills everything from the hill line down to the bottom of the canvas, so a later call covers the
// lower part of what was drawn before it.
void hills(Canvas& c, float base, float amp, int seed, Color col) {
    // The line depends on x only: one value per column.
    std::vector<float> line(size_t(c.width()));
    for (int x = 0; x < c.width(); ++x)
        line[size_t(x)] = hillLine(float(x) + 0.5f, c.w(), base, amp, seed);
    // The shape function counts as inside where it is negative, which is below the line because y
    // grows downwards. The box starts 2 amp above the base, just over the 1.83 amp a crest can
    // reach, so no crest is cut off. The clamp keeps a sample on the very edge within the vector.
    const int last = c.width() - 1;
    c.shape(
        0, base - 2 * amp, c.w(), c.h(),
        [&](float x, float y) { return line[size_t(std::clamp(int(x), 0, last))] - y; }, col);
}

// (x, y) is the middle of the flat body, not of the whole cloud: the larger puff rises to 0.77 s
// above y.
void cloud(Canvas& c, float x, float y, float s, Color col) {
    c.ellipse(x, y, s, s * 0.45f, col);
    c.circle(x - s * 0.35f, y - s * 0.2f, s * 0.38f, col);
    c.circle(x + s * 0.2f, y - s * 0.32f, s * 0.45f, col);
}

// x is the middle of the trunk, base its foot and h the full height; the other plants here are
// placed the same way.
void pine(Canvas& c, float x, float base, float h, Color col) {
    c.rect(x - h * 0.06f, base - h * 0.2f, h * 0.12f, h * 0.2f, rgb(110, 80, 60));
    for (int i = 0; i < 3; ++i) {
        // Tiers widen downwards and overlap: the first spans h to 0.55 h above the base, the
        // second 0.78 h to 0.37 h, the third 0.56 h to 0.19 h. The last one reaches just below the
        // trunk's top at 0.2 h, so no gap shows.
        float top = base - h + float(i) * h * 0.22f, bot = base - h * 0.55f + float(i) * h * 0.18f;
        float half = h * (0.18f + 0.08f * float(i));
        c.polygon({{x, top}, {x + half, bot}, {x - half, bot}}, col);
    }
    // The snow tip is 0.1 h to each side where the top tier is only 0.072 h, so it overhangs the
    // green a little.
    c.polygon({{x, base - h}, {x + h * 0.1f, base - h * 0.82f}, {x - h * 0.1f, base - h * 0.82f}},
              kWhite);
}

// The crown reaches 0.98 h above the base and 0.42 h to each side. The trunk runs up into it and
// is drawn first, so the leaves hide its end.
void roundTree(Canvas& c, float x, float base, float h, Color leaf) {
    c.rect(x - h * 0.06f, base - h * 0.45f, h * 0.12f, h * 0.45f, rgb(130, 90, 60));
    c.circle(x, base - h * 0.65f, h * 0.33f, leaf);
    c.circle(x - h * 0.2f, base - h * 0.55f, h * 0.22f, leaf);
    c.circle(x + h * 0.2f, base - h * 0.55f, h * 0.22f, leaf);
    c.circle(x - h * 0.1f, base - h * 0.75f, h * 0.12f, withAlpha(kWhite, 0.2f));
}

void palm(Canvas& c, float x, float base, float h) {
    for (int i = 0; i < 6; ++i) {
        float t = float(i) / 6;
        c.circle(x + t * h * 0.15f, base - t * h, h * 0.05f, rgb(170, 120, 70));
    }
    // The crown sits where the leaning trunk would end at t = 1; the loop above stops at 5/6.
    float tx = x + h * 0.15f, ty = base - h;
    for (int i = 0; i < 5; ++i) {
        // The leaves fan over the upper half circle, and the added 0.12 h makes them droop: the
        // outer two end 0.12 h below the crown, the middle one 0.13 h above it.
        float a = kPi + float(i) * kPi / 4;
        c.line(tx, ty, tx + std::cos(a) * h * 0.4f, ty + std::sin(a) * h * 0.25f + h * 0.12f,
               h * 0.08f, rgb(60, 160, 70));
    }
}

void smallCactus(Canvas& c, float x, float base, float h) {
    Color g = rgb(80, 160, 90);
    c.roundRect(x - h * 0.1f, base - h, h * 0.2f, h, h * 0.1f, g);
    // Each arm is an upright piece and a crossbar that runs into both it and the trunk, so the
    // joints show no gap.
    c.roundRect(x - h * 0.35f, base - h * 0.7f, h * 0.14f, h * 0.35f, h * 0.07f, g);
    c.roundRect(x - h * 0.35f, base - h * 0.42f, h * 0.3f, h * 0.12f, h * 0.06f, g);
    c.roundRect(x + h * 0.22f, base - h * 0.8f, h * 0.14f, h * 0.35f, h * 0.07f, g);
    c.roundRect(x + h * 0.05f, base - h * 0.52f, h * 0.3f, h * 0.12f, h * 0.06f, g);
}
}  // namespace

void paintSky(Canvas& c, const ArtArgs& a) {
    const Palette& p = palette(a.world);
    // The gradient covers the whole canvas, so it has to come before the sun, clouds and stars.
    c.verticalGradient(0, c.h(), p.skyTop, p.skyBottom);
    switch (a.world) {
        case World::Base:
        case World::Beach:
            c.glow(c.w() * 0.78f, c.h() * 0.22f, c.w() * 0.22f, rgb(255, 250, 200, 0.9f));
            c.circle(c.w() * 0.78f, c.h() * 0.22f, c.w() * 0.09f, rgb(255, 230, 90));
            cloud(c, c.w() * 0.25f, c.h() * 0.3f, c.w() * 0.12f, withAlpha(kWhite, 0.9f));
            break;
        case World::Snow:
            // Each quantity takes its own second argument to hash01, so that position and size do
            // not move in step.
            for (int i = 0; i < 40; ++i)
                c.circle(hash01(i, 1) * c.w(), hash01(i, 2) * c.h(), 1 + 2 * hash01(i, 3),
                         withAlpha(kWhite, 0.8f));
            break;
        case World::Rain:
            cloud(c, c.w() * 0.3f, c.h() * 0.15f, c.w() * 0.2f, rgb(120, 130, 150));
            cloud(c, c.w() * 0.75f, c.h() * 0.1f, c.w() * 0.18f, rgb(110, 120, 140));
            for (int i = 0; i < 60; ++i) {
                float x = hash01(i, 4) * c.w(), y = hash01(i, 5) * c.h();
                c.line(x, y, x - 4, y + 14, 1.5f, withAlpha(rgb(200, 220, 255), 0.5f));
            }
            break;
        case World::Night:
            for (int i = 0; i < 70; ++i) {
                float x = hash01(i, 6) * c.w(), y = hash01(i, 7) * c.h() * 0.8f;
                // One in nine is a pointed star: i = 0, 9, 18 and so on to 63, eight of the
                // seventy.
                if (i % 9 == 0)
                    c.star(x, y, 4, 1.5f, 4, rgb(255, 250, 210));
                else
                    c.circle(x, y, 0.6f + hash01(i, 8) * 1.2f,
                             withAlpha(kWhite, 0.5f + 0.5f * hash01(i, 9)));
            }
            // The glow goes under the moon; the crescent leaves its bite undrawn, so the glowing
            // sky shows through there.
            c.glow(c.w() * 0.75f, c.h() * 0.25f, c.w() * 0.2f, rgb(230, 230, 255, 0.5f));
            crescent(c, c.w() * 0.75f, c.h() * 0.25f, c.w() * 0.1f, rgb(250, 245, 210));
            c.circle(c.w() * 0.72f, c.h() * 0.28f, c.w() * 0.02f, rgb(225, 220, 190));
            c.circle(c.w() * 0.78f, c.h() * 0.2f, c.w() * 0.013f, rgb(225, 220, 190));
            break;
    }
}

void paintBackground(Canvas& c, const ArtArgs& a) {
    const Palette& p = palette(a.world);
    const float w = c.w(), h = c.h();
    if (a.world == World::Beach) {
        // The sea to the horizon, then a sandy shore with palms.
        c.rect(0, h * 0.45f, w, h * 0.55f, p.hillFar);
        for (int i = 0; i < 16; ++i) {
            float x = float(i) * w / 16;
            // The angles cover the upper part of a circle, giving wave crests. Each sits in the
            // middle of its sixteenth of the width with a radius smaller than half of it, so the
            // row repeats sideways without wrapped copies.
            c.arc(x + w / 32, h * 0.52f + float(i % 3) * 8, w / 40, 2.5f, kPi * 1.15f, kPi * 1.85f,
                  withAlpha(kWhite, 0.7f));
        }
        hills(c, h * 0.78f, h * 0.05f, 3, p.hillNear);
        for (float x : {w * 0.15f, w * 0.6f, w * 0.85f})
            wrapped(c, [&](float dx) { palm(c, x + dx, h * 0.8f, h * 0.4f); });
        return;
    }
    hills(c, h * 0.55f, h * 0.08f, 1, p.hillFar);
    for (int i = 0; i < 7; ++i) {
        // One plant to each seventh of the width, pushed right by a share of the step so the row
        // looks less regular.
        float x = (float(i) + 0.3f * hash01(i, 11)) * w / 7;
        // These are the numbers of the near hill drawn after the loop, so each plant follows its
        // slope; change both together. The extra 6 pixels sink the foot below the line, where that
        // hill covers it. The line repeats every w, so one base serves all three wrapped copies.
        float base = hillLine(x, w, h * 0.7f, h * 0.06f, 2) + 6;
        wrapped(c, [&](float dx) {
            switch (a.world) {
                case World::Snow:
                    pine(c, x + dx, base, h * 0.3f, rgb(60, 120, 90));
                    break;
                case World::Night:
                    roundTree(c, x + dx, base, h * 0.3f, rgb(30, 60, 80));
                    if (i % 2 == 0)
                        c.circle(x + dx + 10, base - h * 0.22f, 2, p.accent);  // fireflies
                    break;
                case World::Rain:
                    roundTree(c, x + dx, base, h * 0.3f, rgb(60, 110, 80));
                    break;
                default:
                    // Plants 2 and 5 of the seven are cacti. Only the base world gets here, as the
                    // beach has already returned.
                    if (i % 3 == 2)
                        smallCactus(c, x + dx, base, h * 0.16f);
                    else
                        roundTree(c, x + dx, base, h * 0.3f, rgb(80, 170, 70));
            }
        });
    }
    // Must follow the plants, since it hides their feet.
    hills(c, h * 0.7f, h * 0.06f, 2, p.hillNear);
    if (a.world == World::Base)  // sand dunes in front of the grass
        hills(c, h * 0.88f, h * 0.04f, 5, rgb(240, 210, 140));
    if (a.world == World::Rain)  // puddles
        for (int i = 0; i < 5; ++i) {
            float x = (float(i) + 0.5f) * w / 5;
            // The centres run from 0.1 w to 0.9 w, far enough from the edges to need no wrapped
            // copies.
            c.ellipse(x, h * 0.9f, w * 0.03f, h * 0.02f, withAlpha(p.accent, 0.7f));
        }
}

void paintMountain(Canvas& c, const ArtArgs& a) {
    const Palette& p = palette(a.world);
    const float w = c.w(), h = c.h();
    c.outlinedPolygon({{4, h - 2},
                       {w * 0.3f, h * 0.3f},
                       {w * 0.45f, h * 0.42f},
                       {w * 0.62f, h * 0.08f},
                       {w - 4, h - 2}},
                      p.mountain, shade(p.mountain, 0.7f), 3);
    // The lit side falls from the high peak to just inside the outline, so the dark edge stays
    // visible.
    c.polygon({{w * 0.62f, h * 0.08f}, {w - 6, h - 3}, {w * 0.62f, h - 3}},
              withAlpha(p.mountainLight, 0.6f));
    // A cap on the high peak: snow, sand or grass by world.
    c.polygon({{w * 0.62f, h * 0.08f},
               {w * 0.72f, h * 0.27f},
               {w * 0.66f, h * 0.24f},
               {w * 0.62f, h * 0.3f},
               {w * 0.57f, h * 0.24f},
               {w * 0.52f, h * 0.27f}},
              p.cap);
    // The lower peak gets a smaller cap, also drawn over the outline.
    c.polygon(
        {{w * 0.3f, h * 0.3f}, {w * 0.36f, h * 0.4f}, {w * 0.3f, h * 0.38f}, {w * 0.25f, h * 0.4f}},
        p.cap);
}

void paintPlatform(Canvas& c, const ArtArgs& a) {
    const Palette& p = palette(a.world);
    const float w = c.w(), h = c.h();
    float topH = h * 0.3f;
    // The soil starts above the band's lower edge and the band is painted over it, so no seam can
    // open between them.
    c.rect(0, topH * 0.6f, w, h - topH * 0.6f, p.soil);
    for (int i = 0; i < 12; ++i) {
        // Only x takes the world into account: the stones keep their heights and sizes from world
        // to world. They may stick out into the top band or the bottom strip, which are drawn
        // later and cover them.
        float x = hash01(i, 21, int(a.world)) * w, y = topH + hash01(i, 22) * (h - topH - 8) + 4;
        float r = 2 + 4 * hash01(i, 23);
        wrapped(c, [&](float dx) { c.ellipse(x + dx, y, r * 1.4f, r, p.soilDark); });
    }
    // The top band with a scalloped lower edge; the scallop period divides the width.
    const int scallops = 8;
    float sw = w / scallops;
    c.rect(0, 0, w, topH, p.topDark);
    // Nine circles for eight scallops: the first and last are centred on the two edges, and their
    // halves join into one when tiles stand side by side.
    for (int i = 0; i <= scallops; ++i)
        c.circle(float(i) * sw, topH, sw * 0.45f, p.topDark);
    c.rect(0, 0, w, topH - 3, p.top);
    // The lighter scallops are 3 pixels higher and slightly smaller, which leaves the dark ones
    // showing as a rim.
    for (int i = 0; i <= scallops; ++i)
        c.circle(float(i) * sw, topH - 3, sw * 0.4f, p.top);
    c.rect(0, 2, w, 3, withAlpha(kWhite, 0.35f));
    if (a.world == World::Rain)  // wet shine
        for (int i = 0; i < 6; ++i)
            c.ellipse((float(i) + 0.5f) * w / 6, topH * 0.35f, 6, 2, withAlpha(kWhite, 0.6f));
    if (a.world == World::Snow)  // icicles
        for (int i = 0; i < scallops; ++i) {
            // Half a step off the scallops, so the icicles come down between them and none crosses
            // an edge.
            float x = (float(i) + 0.5f) * sw;
            c.polygon({{x - 4, topH + 4}, {x + 4, topH + 4}, {x, topH + 16}}, rgb(220, 240, 255));
        }
    c.rect(0, h - 3, w, 3, shade(p.soilDark, 0.8f));
}

// The tree stands on the bottom edge and fills the canvas height; its colours are fixed, whatever
// the world.
void paintBgTree(Canvas& c, const ArtArgs&) {
    roundTree(c, c.w() / 2, c.h(), c.h(), rgb(120, 195, 100));
}

void paintCloud(Canvas& c, const ArtArgs&) {
    // The bluish cloud is larger and lower than the white one drawn over it, so it shows as
    // shading underneath.
    cloud(c, c.w() * 0.5f, c.h() * 0.62f, c.w() * 0.3f, rgb(200, 215, 235));
    cloud(c, c.w() * 0.5f, c.h() * 0.58f, c.w() * 0.28f, kWhite);
}

void paintFog(Canvas& c, const ArtArgs&) {
    for (int i = 0; i < 5; ++i) {
        float x = (float(i) + 0.5f) * c.w() / 5;
        // Five glows spaced a fifth of the width apart blend into a bank; the outer ones can spill
        // over an edge, and the wrapped copies carry that on at the other side.
        wrapped(c, [&](float dx) {
            c.glow(x + dx, c.h() * 0.6f, c.h() * 0.6f, rgb(220, 228, 236, 0.6f));
        });
    }
}

}  // namespace engine::sdl
