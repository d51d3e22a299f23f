#pragma once
// The immediate-mode GUI of one pass: textures and invisible buttons in screen pixels. As in
// the GUI convention the origin is the top-left corner and y grows downward. A button reports a
// click when touch 0 went down and came up inside its rect.
//
// Keys work on the buttons of the previous pass (a prompt that was already up): the arrows and
// Tab move a focus between them, drawn as a ring over the focused one, the activate key presses
// it and the back key presses the button marked as the cancel. The virtual buttons are those of
// the widget pages (focus.h).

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
        bool cancel = false;
    };

    // Texture sizes in pixels, from the art the front end made (headless: the same table).
    using TextureSize = std::function<Vec2(const std::string&)>;

    void begin(int screenWidth, int screenHeight, const Input& input);
    void drawTexture(Rect r, const std::string& texture);
    // cancel: the back key presses it.
    bool button(Rect r, const std::string& texture = "", const std::string& caption = "",
                bool cancel = false);

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    Vec2 textureSize(const std::string& name) const;
    void setTextureSizes(TextureSize fn) { sizes_ = std::move(fn); }

    Color color{};  // tint of what is drawn next; alpha 50 of 255 is 0.196
    std::string skin;

    const std::vector<Item>& items() const { return items_; }
    // The button the keys would press, counted in the order of the pass; -1 for none.
    int focusedButton() const { return focus_; }

  private:
    void keys(const Input& input, const std::vector<Item>& last);

    int width_ = 0, height_ = 0;
    std::vector<Item> items_;
    int nextId_ = 0;
    int hot_ = -1;  // the button under the touch that went down
    bool began_ = false, ended_ = false;
    Vec2 touch_;  // GUI coordinates
    TextureSize sizes_;
    int focus_ = -1;     // a button of the last pass, while one had buttons
    int keyPress_ = -1;  // the button the keys press in this pass
};

}  // namespace engine
