#pragma once
// An orthographic camera: the main camera draws world sprites, the UI camera draws widgets.
// World y grows upward; screen pixels have y growing upward too (touch coordinates).

#include <string>

#include "platform/core/component.h"
#include "platform/core/device.h"
#include "platform/core/math.h"

namespace engine {

class Camera : public Component {
  public:
    enum class Role { Main, UI, Other };

    float orthographicSize = 5;  // half the view's height in world units
    Rect rect{0, 0, 1, 1};       // normalized viewport
    Role role = Role::Main;
    int depth = 0;  // drawing order of cameras
    Color background{0.45f, 0.7f, 0.95f, 1};
    bool clear = true;

    void configure(Config& c) override;

    // Width / height of the camera's viewport in pixels on this screen.
    float aspect(const Screen& s) const;
    Rect pixelRect(const Screen& s) const;  // x, y from the bottom-left corner
    float viewHeight() const { return orthographicSize * 2; }
    float viewWidth(const Screen& s) const { return viewHeight() * aspect(s); }

    Vec2 worldToScreen(Vec3 world, const Screen& s) const;
    Vec3 screenToWorld(Vec2 pixel, const Screen& s) const;

    // The first active camera with this role, or null.
    static Camera* find(Engine& e, Role role);
};

}  // namespace engine
