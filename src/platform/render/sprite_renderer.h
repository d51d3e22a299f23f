#pragma once
// A world sprite: a plane in the object's local x/z, as on the game's original scenes. Its
// drawn width is |scale.x| / 100 and its height |scale.z| / 100 times the base size, so the
// obstacle scales of the level tables (152, 1, 194) and the squash of a defeat look right.
// The material is a texture (a sprite sheet) with tiling and an offset that picks the frame.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

struct Material {
    std::string texture;
    Vec2 tiling{1, 1};
    Vec2 offset{0, 0};
    Color color{};
    // The game addresses the main texture by its shader property name.
    void setTextureOffset(const std::string& /*property "_MainTex"*/, Vec2 o) { offset = o; }
    Vec2 textureOffset() const { return offset; }
};

class SpriteRenderer : public Component {
  public:
    Material material;
    Vec2 size{1, 1};  // world units at scale (100, 1, 100)
    int order = 0;    // among sprites at the same depth, higher is drawn later

    void configure(Config& c) override;

    // Drawn size in world units from the object's world scale.
    Vec2 drawnSize() const;
};

}  // namespace engine
