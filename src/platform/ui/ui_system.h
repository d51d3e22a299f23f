#pragma once
// Places anchored widgets and turns touches into button clicks and scroll-bar drags, before the
// frame's updates. A click is a touch that goes down and comes up on the same button, which must
// be the topmost button or input-blocking widget under the touch. Keys and gamepads reach the
// pages through the focus (focus.h), after the updates.

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/engine.h"

namespace engine {

class Button;
class Camera;
class Focus;
class ScrollBar;
class TextField;

// Something a touch can land on: a button, a scroll bar (and the area that drags it), a text
// field or a widget that blocks input. Later ones of equal depth lie on top.
struct HitTarget {
    GameObject* object = nullptr;
    Rect rect;  // world units
    int depth = 0;
};

class UiSystem {
  public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    void frame();

    // The visible UI area in world units (x, y of the bottom-left corner), from the UI camera.
    Rect visibleArea() const;
    // The topmost button, scroll bar or blocking widget under a screen pixel.
    GameObject* hit(Vec2 screenPixel) const;
    // Every hit target of the active UI, in the order that decides ties, and the topmost of them
    // at a world point.
    std::vector<HitTarget> hitTargets() const;
    // The same into a list the caller keeps, so a frame's look-ups need no new memory.
    void hitTargets(std::vector<HitTarget>& out) const;
    static GameObject* topmost(const std::vector<HitTarget>& targets, Vec2 world);
    Vec2 toWorld(Vec2 screenPixel) const;
    Vec2 toScreen(Vec2 world) const;

    // The text field that has the keyboard, or null (the desktop turns text input on for it).
    TextField* focusedField() const;
    void focus(TextField* field);

    // The object a finger holds down, or null.
    GameObject* pressed(int finger = 0) const;
    Focus& keyFocus() { return *focus_; }

  private:
    Camera* uiCamera() const;
    struct Found {
        uint64_t order;
        size_t seq;
        HitTarget target;
    };
    Engine& engine_;
    mutable std::vector<Found> foundScratch_;
    std::vector<Component*> anchorScratch_;
    std::map<int, ObjectRef> pressed_;  // finger -> object that took the touch
    ObjectRef focused_;
    std::unique_ptr<Focus> focus_;
};

// Provides the UI system and the key bindings as services and runs the UI in every frame.
void attachUi(Engine& engine);
void registerUiComponents();

}  // namespace engine
