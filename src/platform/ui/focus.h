#pragma once
// Keys and gamepads on the widget pages. One button of the topmost page has the focus, shown by
// a ring around it; the arrows (D-pad) move it to the nearest button that way, Tab goes through
// the page in reading order, and the activate key presses the focused button (or starts typing
// into a focused text field). A button's own keys press it whenever it can be reached, and the
// back key presses the page's cancel button. The wheel, the page keys and the arrows that find
// no button that way scroll the page's scroll bar. The mouse moves the focus to the button under
// it; buttons that take no focus show a fainter ring while the mouse is over them.
//
// What can be reached is what the player sees: a button whose centre lies inside the window and
// on top of every other hit target there (a page's dimmed backdrop covers the HUD below it).
// Keys act only on what could be reached before the frame began, so the back key that opens a
// page in this frame's updates never also closes it. It runs after the frame's updates.

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace engine {

class Button;
class ScrollBar;
class TextField;
class Engine;
class UiSystem;

// The virtual buttons the focus reads; the desktop maps keys and gamepad buttons onto them.
namespace nav {
inline constexpr const char* kUp = "Up";
inline constexpr const char* kDown = "Down";
inline constexpr const char* kLeft = "Left";
inline constexpr const char* kRight = "Right";
inline constexpr const char* kTab = "Tab";
inline constexpr const char* kTabBack = "TabBack";
inline constexpr const char* kActivate = "Activate";
inline constexpr const char* kPageUp = "PageUp";
inline constexpr const char* kPageDown = "PageDown";
inline constexpr const char* kWheelUp = "WheelUp";
inline constexpr const char* kWheelDown = "WheelDown";
}  // namespace nav

// The rect a move from rects[from] goes to in a direction (a unit vector along an axis, y as the
// rects have it), or -1: the nearest of those that lie across from it that way (overlapping it
// on the other axis), else the nearest that way with a penalty for lying aside.
int nearestThatWay(const std::vector<Rect>& rects, int from, Vec2 dir);

class Focus {
  public:
    // The pictures of the two rings (UI atlas), wide and round.
    static constexpr const char* kRing = "focus_ring";
    static constexpr const char* kRoundRing = "focus_ring_round";
    static constexpr const char* kRingObject = "UI Focus Ring";
    static constexpr const char* kHoverObject = "UI Hover Ring";

    Focus(Engine& engine, UiSystem& ui);
    ~Focus();

    // Before the frame's touches and updates: what the keys may act on in this frame.
    void snapshot();
    // After the updates: keys, the focus and its ring, the hover ring.
    void frame();

    GameObject* focused() const { return focused_.get(); }
    // Moves the focus (to a reachable focusable button or text field); false when it cannot.
    bool focus(GameObject* object);
    // The mouse over the window with no button held, in screen pixels (y up); none outside.
    void setPointer(std::optional<Vec2> screenPixel);

    struct Candidate {
        GameObject* object = nullptr;
        Rect rect;  // world units
    };
    // What the focus can rest on now, in reading order (rows from the top, left to right).
    std::vector<Candidate> candidates() const;

  private:
    struct Reach;
    void gather(Reach& r) const;
    bool pressKeys(const Reach& r);
    void keepFocus(const Reach& r);
    void move(const Reach& r);
    void scroll(const Reach& r, bool arrowsFree);
    void showRings(const Reach& r);
    bool wasReachable(const GameObject* o) const;
    void take(GameObject* o);
    GameObject* ringObject(ObjectRef& ref, const char* name);

    Engine& engine_;
    UiSystem& ui_;
    ObjectRef focused_;
    std::vector<ObjectRef> history_;  // recently focused, newest last
    std::vector<uint64_t> before_;    // ids reachable at the snapshot
    std::vector<uint64_t> lastNav_;   // what the focus could rest on in the last frame
    std::vector<uint64_t> navNow_;    // the same for this frame, while it is worked out
    ObjectRef ring_, hoverRing_;
    std::unique_ptr<Reach> now_, seen_;  // this frame's and the snapshot's, kept for their memory
    std::optional<Vec2> pointer_;
    bool pointerMoved_ = false;
    // What kind of control each hit object is, asked of its components once (they are only
    // ever added, and ids are never reused), not cast through in every frame.
    struct Kind {
        SiblingRef<Button> button;
        SiblingRef<TextField> field;
        SiblingRef<ScrollBar> bar;
    };
    mutable std::unordered_map<uint64_t, Kind> kinds_;
};

}  // namespace engine
