/*
 * Converts between world positions and screen pixels, and finds the camera for a role. Both
 * conversions pass through a fraction of the viewport, 0 to 1 across it with the camera's position
 * at 0.5, so they undo each other in x and y.
 */
#include "platform/render/camera.h"

#include "platform/core/config.h"
#include "platform/core/engine.h"

namespace engine {

void Camera::configure(Config& c) {
    c.field("orthographicSize", orthographicSize);
    c.field("rect", rect);
    c.choice("role", role, {{"main", Role::Main}, {"ui", Role::UI}, {"other", Role::Other}});
    c.field("depth", depth);
    c.field("background", background);
    c.field("clear", clear);
    // The view height is twice this value and worldToScreen divides by it.
    if (orthographicSize <= 0) c.fail("orthographicSize", "must be above 0");
}

float Camera::aspect(const Screen& s) const {
    float w = float(s.width) * rect.width, h = float(s.height) * rect.height;
    return h > 0 ? w / h : 1.0f;
}

Rect Camera::pixelRect(const Screen& s) const {
    return {rect.x * float(s.width), rect.y * float(s.height), rect.width * float(s.width),
            rect.height * float(s.height)};
}

Vec2 Camera::worldToScreen(Vec3 world, const Screen& s) const {
    Vec3 cam = transform().position();
    Rect px = pixelRect(s);
    float vh = viewHeight(), vw = viewWidth(s);
    // With size 5 and the camera at y 2, world y 4.5 gives 2.5 / 10 + 0.5 = 0.75, which is pixel
    // 540 of a full 720-pixel viewport.
    float u = (world.x - cam.x) / vw + 0.5f, v = (world.y - cam.y) / vh + 0.5f;
    return {px.x + u * px.width, px.y + v * px.height};
}

Vec3 Camera::screenToWorld(Vec2 p, const Screen& s) const {
    Vec3 cam = transform().position();
    Rect px = pixelRect(s);
    // An empty viewport maps every pixel to the camera's centre instead of dividing by zero.
    float u = px.width > 0 ? (p.x - px.x) / px.width : 0.5f;
    float v = px.height > 0 ? (p.y - px.y) / px.height : 0.5f;
    return {cam.x + (u - 0.5f) * viewWidth(s), cam.y + (v - 0.5f) * viewHeight(), 0};
}

Camera* Camera::find(Engine& e, Role role) {
    // The enabled cameras are few; the first in load order wins, as a walk of the objects
    // would find it.
    Camera* best = nullptr;
    for (Component* c : e.enabledOfType(typeid(Camera))) {
        auto* cam = static_cast<Camera*>(c);
        if (cam->role == role && cam->isActiveAndEnabled() &&
            (!best || cam->order() < best->order()))
            best = cam;
    }
    return best;
}

}  // namespace engine
