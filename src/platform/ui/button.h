#pragma once
// A button calls the handlers bound to it in scene data, passing itself as the pressed object.
// Its hit area is its own size, or the size of a widget on the same object.
//
// Keys and gamepads reach it through the focus (focus.h): a focusable button on the topmost page
// can take the focus and be pressed with the activate key; `keys` names virtual buttons that
// press it whenever it can be reached (the fire button's "Fire"), and a `cancel` button is what
// the back key presses on its page.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/config.h"

namespace engine {

class Widget;

class Button : public Component {
  public:
    std::vector<Binding> onClick;
    bool isEnabled = true;
    Vec2 size{0, 0};  // 0: take the widget's size
    int depth = 0;

    bool focusable = true;          // the focus may rest on it (HUD buttons have keys instead)
    bool isDefault = false;         // where the focus goes first when its page opens
    bool cancel = false;            // the back key presses it
    bool ring = true;               // the focus ring is drawn around it (not for full pages)
    std::vector<std::string> keys;  // virtual buttons that press it

    void configure(Config& c) override;

    // A click as the player makes it: runs every bound handler in order.
    void click();
    bool clickable() const { return isEnabled && isActiveAndEnabled(); }
    Rect worldRect() const;
    int hitDepth() const;

    // The pressed look: the button's picture darkened while a finger holds it.
    void setPressedLook(bool pressed);
    bool pressedLook() const { return pressedLook_; }

  private:
    bool pressedLook_ = false;
    Color restColor_{};
    SiblingRef<Widget> widget_;
};

}  // namespace engine
