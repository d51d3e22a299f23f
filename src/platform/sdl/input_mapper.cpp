/*
 * Turns SDL events into touches, held virtual buttons, edit keys, text and app state changes
 * queued on the engine. Events enter through handle, which switches on the type and hands keys,
 * pad buttons, stick moves and window changes to a helper each. Keys, pad buttons and axes meet in
 * hold, which counts the sources of a virtual button in held_ so that the game sees one press and
 * one release. The flag textFocus_ redirects keys to the field and blocks new presses from pads.
 * The returned Action tells the host what is left for it to do, such as switching to fullscreen.
 */
#include "platform/sdl/input_mapper.h"

#include <cstdlib>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/focus.h"
#include "platform/ui/key_bindings.h"
#include "platform/ui/ui_system.h"

namespace engine::sdl {

namespace {
// Sources of a held virtual button: keys by their key code, pad buttons and axes by numbers no
// key has.
constexpr int kPadSource = -100;
// Each axis takes two numbers from here downward, one per direction: axis 0 uses -200 and -201,
// axis 1 uses -202 and -203. Pad buttons count down from -100, so the two ranges stay apart, and
// both stay negative, which is how device removal tells pad sources from keys.
constexpr int kAxisSource = -200;
// The gap between the two keeps a stick resting near the threshold from pressing and releasing
// over and over: between 8192 and 16384 the last state stands.
constexpr Sint16 kAxisOn = 16384, kAxisOff = 8192;  // a stick or trigger pressed, let go

// Keys that are virtual buttons of their own, whatever the bindings say: moving through pages
// (the focus, the leaderboard's tabs and selectors), pressing, the menu's Scores shortcut.
struct KeyButton {
    SDL_Keycode key;
    // Unused places are null, and the loop in key skips them.
    const char* buttons[2];
};
// A key with two names holds both under the same source, so Enter presses and releases "Submit"
// and "Activate" together.
constexpr KeyButton kKeyButtons[] = {
    {SDLK_LEFT, {"Left"}},
    {SDLK_RIGHT, {"Right"}},
    {SDLK_UP, {"Up"}},
    {SDLK_DOWN, {"Down"}},
    {SDLK_TAB, {"Tab"}},
    {SDLK_RETURN, {"Submit", "Activate"}},
    {SDLK_KP_ENTER, {"Submit", "Activate"}},
    {SDLK_SPACE, {"Activate"}},
    {SDLK_PAGEUP, {"PageUp"}},
    {SDLK_PAGEDOWN, {"PageDown"}},
    {SDLK_l, {"Leaderboard"}},
};

// The actions a player may move to other keys, by the virtual button each one holds; Back is
// the back key instead.
constexpr const char* kBackAction = "Back";

// What one pad button does: the virtual buttons it holds while down, or a back key press, which
// has no held state.
struct PadButton {
    SDL_GameControllerButton pad;
    const char* buttons[3];
    bool back;
};
constexpr PadButton kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, {"Jump", "Activate"}, false},
    {SDL_CONTROLLER_BUTTON_B, {}, true},
    {SDL_CONTROLLER_BUTTON_BACK, {}, true},
    {SDL_CONTROLLER_BUTTON_X, {"Fire"}, false},
    {SDL_CONTROLLER_BUTTON_Y, {"Leaderboard"}, false},
    {SDL_CONTROLLER_BUTTON_START, {"Submit", "Pause", "Activate"}, false},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, {"Up"}, false},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {"Down"}, false},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {"Left"}, false},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {"Right"}, false},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {"Tab", "TabBack"}, false},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {"Tab"}, false},
};

// An axis past kAxisOn one way holds a virtual button (negative values are left and up).
struct PadAxis {
    // A null name means that direction does nothing, as for the trigger, which rests at 0 and has
    // no negative half.
    SDL_GameControllerAxis axis;
    const char* negative;
    const char* positive;
};
constexpr PadAxis kPadAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, "Left", "Right"},
    {SDL_CONTROLLER_AXIS_LEFTY, "Up", "Down"},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, nullptr, "Fire"},
};

// Scales window coordinates to drawable pixels and flips y. With an 800x600 window and a 1600x1200
// drawable, (100, 50) becomes (200, 1100). A window size of zero falls back to a scale of 1
// instead of dividing by it.
Vec2 mousePixel(int x, int y, const InputMapper::Geometry& g) {
    float sx = g.windowWidth > 0 ? float(g.drawableWidth) / float(g.windowWidth) : 1;
    float sy = g.windowHeight > 0 ? float(g.drawableHeight) / float(g.windowHeight) : 1;
    return {float(x) * sx, float(g.drawableHeight) - float(y) * sy};
}

// SDL gives finger positions as fractions of the window, so no window size is needed: (0.25, 0.25)
// on a 1600x1200 drawable is (400, 900).
Vec2 fingerPixel(float x, float y, const InputMapper::Geometry& g) {
    return {x * float(g.drawableWidth), (1 - y) * float(g.drawableHeight)};
}
}  // namespace

// Must run while SDL's game controller subsystem is still up, since the pads belong to it.
InputMapper::~InputMapper() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
}

void InputMapper::setTextFieldFocus(bool focused) {
    if (focused == textFocus_) return;
    textFocus_ = focused;
    // Text input is part of SDL's video subsystem, so without it only the flag changes.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (focused)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

// Adds or removes one source and queues an event only when the set turns from empty to held or
// back. With "Jump" held by Space and by pad A, letting go of Space queues nothing and letting go
// of A queues the release. Repeating a press, or releasing a source that was not held, changes
// nothing, so callers may send releases freely.
void InputMapper::hold(Engine& e, const std::string& button, int source, bool down) {
    auto& sources = held_[button];
    bool before = !sources.empty();
    if (down)
        sources.insert(source);
    else
        sources.erase(source);
    bool after = !sources.empty();
    if (before != after) e.input().queueButton(button, after);
}

// Maps SDL's finger id to a small touch id, which stays the same until the finger lifts. With
// begin unset an unknown finger gives -1, and the caller drops the event.
int InputMapper::fingerId(SDL_FingerID f, bool begin) {
    if (auto it = fingers_.find(f); it != fingers_.end()) return it->second;
    if (!begin) return -1;
    std::set<int> used;
    // The pressed mouse is touch 0, so a finger landing meanwhile starts looking from 1.
    if (mouseDown_) used.insert(0);
    for (auto& [k, id] : fingers_)
        used.insert(id);
    // Takes the lowest gap: with 0 and 2 in use the new finger gets 1.
    int id = 0;
    while (used.count(id))
        ++id;
    fingers_[f] = id;
    return id;
}

void InputMapper::releaseFinger(SDL_FingerID f) {
    fingers_.erase(f);
}

// Window and app events both end here and may report the same state twice, so only a change is
// passed on.
void InputMapper::pause(Engine& e, bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    e.queueAppPause(paused);
}

// The order of the checks sets who gets the key: fullscreen shortcuts, then a focused text field,
// then a waiting key capture, then the bindings and the fixed tables.
InputMapper::Action InputMapper::key(const SDL_KeyboardEvent& k, Engine& e) {
    const bool down = k.type == SDL_KEYDOWN;
    const SDL_Keycode sym = k.keysym.sym;
    // Coming first, these work while typing too, and F11 can't be captured as a binding. Repeats
    // are left out so that a key held down toggles once.
    if (down && !k.repeat) {
        if (sym == SDLK_F11) return Action::ToggleFullscreen;
        if ((sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (k.keysym.mod & KMOD_ALT))
            return Action::ToggleFullscreen;
    }
    if (textFocus_) {
        if (!down) return Action::None;
        struct EditRow {
            SDL_Keycode key;
            EditKey edit;
        };
        static const EditRow edits[] = {
            {SDLK_BACKSPACE, EditKey::Backspace}, {SDLK_DELETE, EditKey::Delete},
            {SDLK_LEFT, EditKey::Left},           {SDLK_RIGHT, EditKey::Right},
            {SDLK_HOME, EditKey::Home},           {SDLK_END, EditKey::End},
            {SDLK_RETURN, EditKey::Enter},        {SDLK_KP_ENTER, EditKey::Enter},
        };
        // Repeats are let through here, so holding Backspace goes on deleting; Escape below counts
        // once per press.
        for (auto& r : edits)
            if (r.key == sym) {
                e.input().queueEditKey(r.edit);
                return Action::None;
            }
        if (sym == SDLK_ESCAPE && !k.repeat) e.input().queueBackKey();
        return Action::None;
    }
    if (k.repeat) return Action::None;
    // A key taken by the options page's capture does nothing else, down or up.
    if (!down && swallowed_.erase(sym)) return Action::None;
    auto* bindings = e.service<KeyBindings>();
    // An empty name from capturing means that no action is waiting for a key.
    if (down && bindings && !bindings->capturing().empty()) {
        // Escape gives up the capture (Reset keys brings it back to Back).
        if (sym == SDLK_ESCAPE)
            bindings->cancelCapture();
        else
            bindings->captured(SDL_GetKeyName(sym));
        // Stays marked until the key goes up, when the check above consumes the release and
        // forgets the key. Escape is marked as well, so the press that cancels the capture does
        // not also go back.
        swallowed_.insert(sym);
        return Action::None;
    }
    // Bindings are looked up by SDL's key name, the same form that captured receives. Without the
    // service a temporary KeyBindings answers instead.
    const std::string name = SDL_GetKeyName(sym);
    const auto actions = bindings ? bindings->actionsOf(name) : KeyBindings(e).actionsOf(name);
    for (const std::string& action : actions) {
        if (action == kBackAction) {
            if (down) e.input().queueBackKey();
        } else {
            // The key code is the source, so two keys bound to one action count separately.
            hold(e, action, int(sym), down);
        }
    }
    if (sym == SDLK_AC_BACK && down) e.input().queueBackKey();
    for (const KeyButton& b : kKeyButtons)
        if (b.key == sym)
            for (const char* button : b.buttons)
                if (button) hold(e, button, int(sym), down);
    // Shift may be let go before Tab, so the release is sent whatever the modifiers are; if
    // "TabBack" was not held, hold ignores it.
    if (sym == SDLK_TAB && (!down || (k.keysym.mod & KMOD_SHIFT)))
        hold(e, "TabBack", int(sym), down);
    return Action::None;
}

// Releases pass even while a text field has focus, so a button pressed before the focus came does
// not stay held.
void InputMapper::padButton(const SDL_ControllerButtonEvent& b, Engine& e) {
    const bool down = b.type == SDL_CONTROLLERBUTTONDOWN;
    for (const PadButton& row : kPadButtons) {
        if (row.pad != b.button) continue;
        if (row.back && down) e.input().queueBackKey();
        // A field being typed into takes only the way back.
        if (textFocus_ && down) continue;
        for (const char* button : row.buttons)
            if (button) hold(e, button, kPadSource - int(b.button), down);
    }
}

// Updates both directions of the axis on every sample. On the left stick -20000 holds "Left",
// -10000 leaves it held and -5000 releases it.
void InputMapper::padAxis(const SDL_ControllerAxisEvent& a, Engine& e) {
    for (const PadAxis& row : kPadAxes) {
        if (row.axis != a.axis) continue;
        const int source = kAxisSource - 2 * int(a.axis);
        auto set = [&](const char* button, int src, bool pressedThatWay, bool released) {
            if (!button) return;
            if (pressedThatWay && !textFocus_)
                hold(e, button, src, true);
            else if (released)
                hold(e, button, src, false);
        };
        // A stick thrown from one side to the other may give no sample near the centre, so a value
        // of the opposite sign also releases a direction. The cast to int keeps abs of -32768 in
        // range.
        const bool released = std::abs(int(a.value)) < kAxisOff;
        set(row.negative, source, a.value <= -kAxisOn, released || a.value > 0);
        set(row.positive, source - 1, a.value >= kAxisOn, released || a.value < 0);
    }
}

void InputMapper::pointer(Engine& e, int x, int y, const Geometry& g) {
    if (auto* ui = e.service<UiSystem>()) ui->keyFocus().setPointer(mousePixel(x, y, g));
}

void InputMapper::wheel(Engine& e, int y) {
    if (y == 0) return;
    // One notch a frame: down and up again, the up seen in the next frame.
    const char* button = y > 0 ? "WheelUp" : "WheelDown";
    // Goes straight to the queue without hold, since a wheel has no held state. The size of y is
    // not used: a y of 3 gives one press.
    e.input().queueButton(button, true);
    e.input().queueButton(button, false);
}

void InputMapper::window(const SDL_WindowEvent& w, Engine& e) {
    switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            e.queueAppFocus(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            e.queueAppFocus(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            pause(e, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
            pause(e, false);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            // Clears the pointer, so the focus stops following a mouse that is no longer over the
            // window.
            if (auto* ui = e.service<UiSystem>()) ui->keyFocus().setPointer(std::nullopt);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            e.quit();
            break;
        default:
            break;
    }
}

InputMapper::Action InputMapper::handle(const SDL_Event& ev, Engine& e, const Geometry& g) {
    Input& in = e.input();
    switch (ev.type) {
        case SDL_QUIT:
            e.quit();
            return Action::Quit;
        case SDL_WINDOWEVENT:
            window(ev.window, e);
            return ev.window.event == SDL_WINDOWEVENT_CLOSE ? Action::Quit : Action::None;
        case SDL_APP_WILLENTERBACKGROUND:
            pause(e, true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            pause(e, false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return key(ev.key, e);
        case SDL_TEXTINPUT:
            // SDL may send text while no field is being edited; that text is dropped.
            if (textFocus_) in.queueText(ev.text.text);
            break;

        // Touches synthesised from the mouse by SDL are skipped: the finger events carry them.
        case SDL_MOUSEBUTTONDOWN:
            // The mouseDown_ check pairs each Began with one Ended: a second press or a stray
            // release queues nothing.
            if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID &&
                !mouseDown_) {
                mouseDown_ = true;
                in.queueTouch(0, TouchPhase::Began, mousePixel(ev.button.x, ev.button.y, g));
            }
            break;
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            if (mouseDown_)
                in.queueTouch(0, TouchPhase::Moved, mousePixel(ev.motion.x, ev.motion.y, g));
            // Updated during a drag as well, besides the touch move.
            pointer(e, ev.motion.x, ev.motion.y, g);
            break;
        case SDL_MOUSEWHEEL:
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With flipped (natural) scrolling SDL reports the opposite sign, so it is turned back
            // here.
            wheel(e, ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -ev.wheel.y : ev.wheel.y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID &&
                mouseDown_) {
                mouseDown_ = false;
                in.queueTouch(0, TouchPhase::Ended, mousePixel(ev.button.x, ev.button.y, g));
            }
            break;

        case SDL_FINGERDOWN: {
            int id = fingerId(ev.tfinger.fingerId, true);
            in.queueTouch(id, TouchPhase::Began, fingerPixel(ev.tfinger.x, ev.tfinger.y, g));
            break;
        }
        case SDL_FINGERMOTION: {
            int id = fingerId(ev.tfinger.fingerId, false);
            if (id >= 0)
                in.queueTouch(id, TouchPhase::Moved, fingerPixel(ev.tfinger.x, ev.tfinger.y, g));
            break;
        }
        case SDL_FINGERUP: {
            int id = fingerId(ev.tfinger.fingerId, false);
            if (id >= 0)
                in.queueTouch(id, TouchPhase::Ended, fingerPixel(ev.tfinger.x, ev.tfinger.y, g));
            // Comes after the id was read, because it forgets the mapping and frees the id for the
            // next finger.
            releaseFinger(ev.tfinger.fingerId);
            break;
        }

        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) {
                // For an added device the event carries a device index, for a removed one the
                // instance id, so pads_ is keyed by the instance id.
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                // Opening an already open pad adds a reference to it; closing it here gives that
                // one back.
                if (pads_.count(id))
                    SDL_GameControllerClose(pad);
                else
                    pads_[id] = pad,
                    log::info("input: gamepad '", SDL_GameControllerName(pad), "'");
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (auto it = pads_.find(ev.cdevice.which); it != pads_.end()) {
                SDL_GameControllerClose(it->second);
                pads_.erase(it);
                // What the pads held goes up with them.
                std::vector<std::pair<std::string, int>> padHeld;
                // The pairs are copied out first because hold erases from the very sets being
                // walked here.
                for (auto& [button, sources] : held_)
                    for (int src : sources)
                        if (src < 0) padHeld.emplace_back(button, src);
                for (auto& [button, src] : padHeld)
                    hold(e, button, src, false);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            padButton(ev.cbutton, e);
            break;
        case SDL_CONTROLLERAXISMOTION:
            padAxis(ev.caxis, e);
            break;
        default:
            break;
    }
    return Action::None;
}

}  // namespace engine::sdl
