#pragma once
// Painting into an Image with anti-aliased flat shapes. Coordinates are pixels from the top-left
// corner of the canvas, y down. Every shape is a signed distance evaluated only inside its own
// bounding box, which is what keeps painting the whole art set fast.

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>

#include "platform/core/math.h"
#include "platform/sdl/image.h"

namespace engine::sdl {

constexpr Color rgb(int r, int g, int b, float a = 1) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, a};
}
constexpr Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}
constexpr Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
constexpr Color shade(Color c, float f) {  // f < 1 darkens, f > 1 lightens towards white
    if (f <= 1) return {c.r * f, c.g * f, c.b * f, c.a};
    float t = std::min(f - 1, 1.0f);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

// A deterministic hash in [0, 1) for scattering details.
float hash01(int a, int b = 0, int c = 0);

class Canvas {
  public:
    explicit Canvas(Image& image) : Canvas(image, 0, 0, image.width, image.height) {}
    Canvas(Image& image, int x, int y, int w, int h) : img_(&image), ox_(x), oy_(y), w_(w), h_(h) {}

    // A view of one cell (sprite-sheet frames); shapes are clipped to it.
    Canvas cell(int x, int y, int w, int h) const { return Canvas(*img_, ox_ + x, oy_ + y, w, h); }
    int width() const { return w_; }
    int height() const { return h_; }
    float w() const { return float(w_); }
    float h() const { return float(h_); }

    void clear(Color c);
    void blend(int x, int y, Color c, float coverage);

    // Shape painting: dist(x, y) is the signed distance in pixels (negative inside), colour(x, y)
    // the paint at that point. Only the box [x0, x1) x [y0, y1) is visited.
    template <class Dist, class Paint>
    void shape(float x0, float y0, float x1, float y1, Dist dist, Paint paint) {
        int ix0 = std::max(0, int(std::floor(x0 - 1))), iy0 = std::max(0, int(std::floor(y0 - 1)));
        int ix1 = std::min(w_, int(std::ceil(x1 + 1))), iy1 = std::min(h_, int(std::ceil(y1 + 1)));
        for (int y = iy0; y < iy1; ++y)
            for (int x = ix0; x < ix1; ++x) {
                float px = float(x) + 0.5f, py = float(y) + 0.5f;
                float cov = std::clamp(0.5f - dist(px, py), 0.0f, 1.0f);
                if (cov > 0) blend(x, y, colorOf(paint, px, py), cov);
            }
    }

    void rect(float x, float y, float w, float h, Color c);
    void roundRect(float x, float y, float w, float h, float r, Color c);
    void circle(float cx, float cy, float r, Color c);
    void ellipse(float cx, float cy, float rx, float ry, Color c);
    void ring(float cx, float cy, float r, float thickness, Color c);
    void line(float x0, float y0, float x1, float y1, float thickness, Color c);
    void polygon(std::span<const Vec2> pts, Color c);
    void polygon(std::initializer_list<Vec2> pts, Color c) {
        polygon(std::span<const Vec2>(pts.begin(), pts.size()), c);
    }
    void star(float cx, float cy, float outer, float inner, int points, Color c);
    // A pie slice from angle a0 to a1 (radians, 0 pointing right, growing clockwise on screen).
    void arc(float cx, float cy, float r, float thickness, float a0, float a1, Color c);

    // Outlined versions: the dark edge first, then the fill inside it, as flat cartoons are drawn.
    void outlinedCircle(float cx, float cy, float r, Color fill, Color edge, float width = 3);
    void outlinedEllipse(float cx, float cy, float rx, float ry, Color fill, Color edge,
                         float width = 3);
    void outlinedRoundRect(float x, float y, float w, float h, float r, Color fill, Color edge,
                           float width = 3);
    void outlinedPolygon(std::span<const Vec2> pts, Color fill, Color edge, float width = 3);
    void outlinedPolygon(std::initializer_list<Vec2> pts, Color fill, Color edge, float width = 3) {
        outlinedPolygon(std::span<const Vec2>(pts.begin(), pts.size()), fill, edge, width);
    }

    // Fills the rows from y0 to y1 with a vertical gradient (over what is there).
    void verticalGradient(float y0, float y1, Color top, Color bottom);
    // A soft round glow: colour at the centre fading to nothing at radius r.
    void glow(float cx, float cy, float r, Color c);

    // Signed distance of a polygon (exact), for shapes built from several parts.
    static float polygonDistance(std::span<const Vec2> pts, float x, float y);

  private:
    static Color colorOf(Color c, float, float) { return c; }
    template <class F>
    static Color colorOf(const F& f, float x, float y) {
        return f(x, y);
    }

    Image* img_;
    int ox_, oy_, w_, h_;
};

}  // namespace engine::sdl
