/*
 * Paints anti-aliased flat shapes into an Image. A shape method hands a box and a signed distance
 * to shape, which samples pixel centres, turns distance into coverage (half on the edge, none from
 * half a pixel outside) and passes covered pixels to blend. Pixels hold unmultiplied alpha, and
 * new paint goes over old, so the order of calls matters: the outlined shapes rely on it.
 */
#include "platform/sdl/canvas.h"

#include <cstdint>

namespace engine::sdl {

float hash01(int a, int b, int c) {
    uint32_t h = uint32_t(a) * 0x9E3779B1u ^ uint32_t(b) * 0x85EBCA77u ^ uint32_t(c) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // Keeping 24 bits lets a float hold the value exactly, so the largest result is 16777215 /
    // 16777216 and never rounds up to 1.
    return float(h >> 8) / float(1u << 24);
}

static uint8_t toByte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Canvas::clear(Color c) {
    Rgba p{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            img_->at(ox_ + x, oy_ + y) = p;
}

void Canvas::blend(int x, int y, Color c, float coverage) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    Rgba& d = img_->at(ox_ + x, oy_ + y);
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0) return;
    // Most pixels are covered wholly or land on nothing: no blending needed.
    if (sa >= 1 || d.a == 0) {
        d = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(sa)};
        return;
    }
    float da = float(d.a) / 255.0f;
    // Since colours are unmultiplied, the weighted sum is divided by the resulting alpha. White at
    // 0.5 over black at about 0.5 gives alpha 0.75 and channels 0.5 / 0.75, byte 170. sa is above
    // 0 here, so oa is too.
    float oa = sa + da * (1 - sa);
    auto ch = [&](float s, uint8_t dv) {
        return toByte((s * sa + float(dv) / 255.0f * da * (1 - sa)) / oa);
    };
    d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), toByte(oa)};
}

void Canvas::rect(float x, float y, float w, float h, Color c) {
    shape(
        x, y, x + w, y + h,
        [=](float px, float py) {
            // The largest of the four edge distances. A left edge at 2.25 puts the centre of pixel
            // 2 at -0.25, which gives coverage 0.75.
            return std::max(std::max(x - px, px - (x + w)), std::max(y - py, py - (y + h)));
        },
        c);
}

// Measures to a box shrunk by r on each side, then subtracts r, which rounds the corners. (hx, hy)
// are half sizes; the min term is what makes points inside the shrunk box negative.
static float boxDistance(float px, float py, float cx, float cy, float hx, float hy, float r) {
    float qx = std::fabs(px - cx) - hx + r, qy = std::fabs(py - cy) - hy + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

void Canvas::roundRect(float x, float y, float w, float h, float r, Color c) {
    // A larger radius would give the shrunk box negative half sizes: a 20 x 10 box asked for r = 8
    // gets 5.
    r = std::min({r, w / 2, h / 2});
    float cx = x + w / 2, cy = y + h / 2;
    shape(
        x, y, x + w, y + h,
        [=](float px, float py) { return boxDistance(px, py, cx, cy, w / 2, h / 2, r); }, c);
}

void Canvas::circle(float cx, float cy, float r, Color c) {
    shape(
        cx - r, cy - r, cx + r, cy + r,
        [=](float px, float py) { return std::hypot(px - cx, py - cy) - r; }, c);
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, Color c) {
    if (rx <= 0 || ry <= 0) return;
    // Scaling by the smaller radius only approximates pixels: with radii 20 and 10, a point 1
    // pixel past the long end measures 0.5.
    float k = std::min(rx, ry);
    shape(
        cx - rx, cy - ry, cx + rx, cy + ry,
        [=](float px, float py) { return (std::hypot((px - cx) / rx, (py - cy) / ry) - 1) * k; },
        c);
}

void Canvas::ring(float cx, float cy, float r, float t, Color c) {
    shape(
        cx - r - t, cy - r - t, cx + r + t, cy + r + t,
        [=](float px, float py) { return std::fabs(std::hypot(px - cx, py - cy) - r) - t / 2; }, c);
}

static float segmentDistance2(float px, float py, float x0, float y0, float x1, float y1) {
    float dx = x1 - x0, dy = y1 - y0;
    float len2 = dx * dx + dy * dy;
    // Clamping to the ends gives lines round caps; a segment of no length measures to its one
    // point, so such a line is a dot.
    float t = len2 > 0 ? std::clamp(((px - x0) * dx + (py - y0) * dy) / len2, 0.0f, 1.0f) : 0;
    float ex = px - (x0 + t * dx), ey = py - (y0 + t * dy);
    return ex * ex + ey * ey;
}

static float segmentDistance(float px, float py, float x0, float y0, float x1, float y1) {
    return std::sqrt(segmentDistance2(px, py, x0, y0, x1, y1));
}

void Canvas::line(float x0, float y0, float x1, float y1, float t, Color c) {
    float r = t / 2;
    shape(
        std::min(x0, x1) - r, std::min(y0, y1) - r, std::max(x0, x1) + r, std::max(y0, y1) + r,
        [=](float px, float py) { return segmentDistance(px, py, x0, y0, x1, y1) - r; }, c);
}

float Canvas::polygonDistance(std::span<const Vec2> v, float x, float y) {
    // Distance to the nearest edge, negative inside (even-odd rule).
    float d2 = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d2 = std::min(d2, segmentDistance2(x, y, v[j].x, v[j].y, v[i].x, v[i].y));
        // Comparing with > on both ends counts a vertex shared by two edges crossing y once, and
        // skips horizontal edges, so the division below never has a zero divisor.
        if ((v[i].y > y) != (v[j].y > y) &&
            x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    float d = std::sqrt(d2);
    return inside ? -d : d;
}

static void bounds(std::span<const Vec2> pts, float& x0, float& y0, float& x1, float& y1) {
    x0 = y0 = 1e30f, x1 = y1 = -1e30f;
    for (auto p : pts) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
}

void Canvas::polygon(std::span<const Vec2> pts, Color c) {
    if (pts.size() < 3) return;
    float x0, y0, x1, y1;
    bounds(pts, x0, y0, x1, y1);
    shape(
        x0, y0, x1, y1, [=](float px, float py) { return polygonDistance(pts, px, py); }, c);
}

void Canvas::star(float cx, float cy, float outer, float inner, int points, Color c) {
    Vec2 pts[32];
    int n = std::min(points, 16) * 2;
    for (int i = 0; i < n; ++i) {
        float a = -kPi / 2 + float(i) * kPi / float(n / 2);
        float r = (i % 2 == 0) ? outer : inner;
        pts[i] = {cx + std::cos(a) * r, cy + std::sin(a) * r};
    }
    polygon(std::span<const Vec2>(pts, size_t(n)), c);
}

void Canvas::arc(float cx, float cy, float r, float t, float a0, float a1, Color c) {
    float mid = (a0 + a1) / 2, half = std::fabs(a1 - a0) / 2;
    shape(
        cx - r - t, cy - r - t, cx + r + t, cy + r + t,
        [=](float px, float py) {
            float dx = px - cx, dy = py - cy;
            float radial = std::fabs(std::hypot(dx, dy) - r) - t / 2;
            float a = std::atan2(dy, dx) - mid;
            // Wraps the offset from the middle into -pi..pi, so slices across the atan2 seam work:
            // for 170 to 190 degrees, a pixel at -175 is -355 from the middle, which wraps to 5,
            // within the half width of 10.
            a = std::remainder(a, 2 * kPi);
            // Times r, the excess angle becomes a length in pixels, comparable with radial.
            float angular = (std::fabs(a) - half) * r;
            return std::max(radial, angular);
        },
        c);
}

void Canvas::outlinedCircle(float cx, float cy, float r, Color fill, Color edge, float w) {
    circle(cx, cy, r + w, edge);
    circle(cx, cy, r, fill);
}

void Canvas::outlinedEllipse(float cx, float cy, float rx, float ry, Color fill, Color edge,
                             float w) {
    ellipse(cx, cy, rx + w, ry + w, edge);
    ellipse(cx, cy, rx, ry, fill);
}

void Canvas::outlinedRoundRect(float x, float y, float w, float h, float r, Color fill, Color edge,
                               float width) {
    roundRect(x - width, y - width, w + 2 * width, h + 2 * width, r + width, edge);
    roundRect(x, y, w, h, r, fill);
}

// Subtracting width from the distance grows the polygon evenly and rounds its outer corners. The
// box must grow as well, or the edge would be cut off.
void Canvas::outlinedPolygon(std::span<const Vec2> pts, Color fill, Color edge, float width) {
    if (pts.size() < 3) return;
    float x0, y0, x1, y1;
    bounds(pts, x0, y0, x1, y1);
    shape(
        x0 - width, y0 - width, x1 + width, y1 + width,
        [=](float px, float py) { return polygonDistance(pts, px, py) - width; }, edge);
    polygon(pts, fill);
}

void Canvas::verticalGradient(float y0, float y1, Color top, Color bottom) {
    // At least 1, so that equal y0 and y1 do not divide by zero.
    float span = std::max(1.0f, y1 - y0);
    shape(
        0, y0, w(), y1, [=](float, float py) { return std::max(y0 - py, py - y1); },
        [=](float, float py) {
            return mix(top, bottom, std::clamp((py - y0) / span, 0.0f, 1.0f));
        });
}

void Canvas::glow(float cx, float cy, float r, Color c) {
    shape(
        cx - r, cy - r, cx + r, cy + r,
        [=](float px, float py) { return std::hypot(px - cx, py - cy) - r; },
        [=](float px, float py) {
            float t = 1 - std::clamp(std::hypot(px - cx, py - cy) / r, 0.0f, 1.0f);
            // Squaring makes the fade reach zero smoothly: halfway out, alpha is a quarter of the
            // centre's.
            return withAlpha(c, c.a * t * t);
        });
}

}  // namespace engine::sdl
