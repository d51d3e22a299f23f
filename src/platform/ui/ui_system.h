#pragma once
// Places anchored widgets and turns touches into button clicks and scroll-bar drags, before the
// frame's updates. A click is a touch that goes down and comes up on the same button, which must
// be the topmost button or input-blocking widget under the touch.

#include <map>

#include "platform/core/engine.h"

namespace engine {

class Button;
class Camera;
class ScrollBar;
class TextField;

class UiSystem {
  public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}
    void frame();

    // The visible UI area in world units (x, y of the bottom-left corner), from the UI camera.
    Rect visibleArea() const;
    // The topmost button, scroll bar or blocking widget under a screen pixel.
    GameObject* hit(Vec2 screenPixel) const;

    // The text field that has the keyboard, or null (the desktop turns text input on for it).
    TextField* focusedField() const;
    void focus(TextField* field);

  private:
    Camera* uiCamera() const;
    Engine& engine_;
    std::map<int, ObjectRef> pressed_;  // finger -> object that took the touch
    ObjectRef focused_;
};

// Provides the UI system as a service and runs it in every frame.
void attachUi(Engine& engine);
void registerUiComponents();

}  // namespace engine
