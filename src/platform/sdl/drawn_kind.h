#pragma once
// What a component is to the renderer, which walks every component of the scene three times a
// frame (cameras, sprites, widgets): a dynamic_cast or two per component and walk came to a
// tenth of a millisecond a walk in a world scene. The kind is found by dynamic_cast once per
// class and then looked up by the class's type_info.

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {
class Component;
}

namespace engine::sdl {

enum class DrawnKind : uint8_t {
    None,
    Camera,
    Sprite,  // SpriteRenderer
    UISprite,
    ProgressBar,
    Label,
    OtherWidget,  // a Widget the renderer has no picture for
    ScrollBar,
};

class DrawnKinds {
  public:
    DrawnKind of(const Component& c);
    // Whether the kind is one of the widgets, drawn by the UI camera.
    static bool widget(DrawnKind k) { return k >= DrawnKind::UISprite; }

  private:
    // A type_info object belongs to one class, so its address is a safe key (a class with two
    // would only take two places).
    std::vector<std::pair<const std::type_info*, DrawnKind>> known_;
    size_t last_ = 0;
};

}  // namespace engine::sdl
