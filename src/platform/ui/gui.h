#pragma once
// The immediate-mode GUI of one pass: textures and invisible buttons in screen pixels. As in
// the GUI convention the origin is the top-left corner and y grows downward. A button reports a
// click when touch 0 went down and came up inside its rect.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/math.h"

namespace engine {

class Gui {
  public:
    struct Item {
        enum class Kind { Texture, Button } kind;
        Rect rect;
        std::string texture;
        std::string caption;
        Color tint;
    };

    // Texture sizes in pixels, from the art the front end made (headless: the same table).
    using TextureSize = std::function<Vec2(const std::string&)>;

    void begin(int screenWidth, int screenHeight, const Input& input);
    void drawTexture(Rect r, const std::string& texture);
    bool button(Rect r, const std::string& texture = "", const std::string& caption = "");

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    Vec2 textureSize(const std::string& name) const;
    void setTextureSizes(TextureSize fn) { sizes_ = std::move(fn); }

    Color color{};  // tint of what is drawn next; alpha 50 of 255 is 0.196
    std::string skin;

    const std::vector<Item>& items() const { return items_; }

  private:
    int width_ = 0, height_ = 0;
    std::vector<Item> items_;
    int nextId_ = 0;
    int hot_ = -1;  // the button under the touch that went down
    bool began_ = false, ended_ = false;
    Vec2 touch_;  // GUI coordinates
    TextureSize sizes_;
};

}  // namespace engine
