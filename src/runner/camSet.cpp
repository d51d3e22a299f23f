/*
 * Recomputes the camera's orthographic size and anchor points each frame and then, if is_set, its
 * viewport. update runs ComputeResolution before Start1; on a UI root set_target overwrites
 * UnitsSize, so the new size reaches the camera on the next frame. awake has to run first, since
 * it fetches the camera the others dereference.
 */
#include "runner/camSet.h"

#include <cmath>

#include "platform/core/config.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"

namespace {
constexpr float kWideCap = 1.777f;  // screens wider than 1.77 are treated as this
constexpr int kMaxDenominator = 1000;

float round2(float v) {
    return std::round(v * 100.0f) / 100.0f;
}
}  // namespace

void camSet::configure(engine::Config& c) {
    c.field("UnitsSize", UnitsSize);
    c.choice("constraint", constraint,
             {{"Landscape", Constraint::Landscape}, {"Portrait", Constraint::Portrait}});
    c.field("is_set", is_set);
    c.field("is_Main", is_Main);
    c.field("is_UIRoot", is_UIRoot);
    c.field("wireColor", wireColor);
}

void camSet::awake() {
    camera = &requireComponent<engine::Camera>(gameObject());
    ComputeResolution();
}

void camSet::update() {
    ComputeResolution();
    Start1();
}

void camSet::ComputeResolution() {
    const engine::Screen& s = engine().screen();
    float aspect = camera->aspect(s);
    // orthographicSize is half the view's height. Portrait takes UnitsSize as that height,
    // Landscape as the width: 16 units at aspect 1.6 give 16 / 1.6 / 2 = 5.
    float ortho =
        constraint == Constraint::Portrait ? UnitsSize * 0.5f : UnitsSize * (1.0f / aspect) * 0.5f;
    camera->orthographicSize = ortho;
    _height = 2.0f * ortho;
    _width = _height * aspect;
    engine::Vec3 p = transform().position();
    float l = p.x - _width / 2, cx = p.x, r = p.x + _width / 2;
    float b = p.y - _height / 2, cy = p.y, t = p.y + _height / 2;
    _bl = {l, b, 0}, _bc = {cx, b, 0}, _br = {r, b, 0};
    _ml = {l, cy, 0}, _mc = {cx, cy, 0}, _mr = {r, cy, 0};
    _tl = {l, t, 0}, _tc = {cx, t, 0}, _tr = {r, t, 0};
}

float camSet::set_target() {
    const engine::Screen& s = engine().screen();
    float f = float(s.width) / float(s.height);
    // The ratio in whole numbers: the smallest i for which f * i is whole to two decimals.
    float r = f;
    // At 1920x1080 f is 1.7778 and i = 9 is the first to fit, so r = 16 / 9. If none fits, r stays
    // f.
    for (int i = 1; i <= kMaxDenominator; ++i) {
        float fi = f * float(i);
        if (round2(fi) == std::round(fi)) {
            r = round2(fi) / float(i);
            break;
        }
    }
    if (r > 1.77f && is_Main) r = kWideCap;
    if (is_UIRoot) {
        UnitsSize = r + 2;
        return r > 1.77f ? kWideCap : r;
    }
    return r;
}

void camSet::Start1() {
    if (!is_set) return;
    targetaspect = set_target();
    const engine::Screen& sc = engine().screen();
    float s = (float(sc.width) / float(sc.height)) / targetaspect;
    // Below 1 the screen is narrower than the target, so the bars go above and below; otherwise
    // they go left and right.
    if (s < 1)
        camera->rect = {0, (1 - s) / 2, 1, s};
    else {
        float w = 1 / s;
        camera->rect = {(1 - w) / 2, 0, w, 1};
    }
}
