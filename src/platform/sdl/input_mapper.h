#pragma once
// SDL events into the engine's input, as the game expects them on the desktop:
// - the left mouse button is touch 0; real touches are touches too (the lowest free id);
//   positions are drawable pixels with y growing upward; the mouse over the window without a
//   button held is the pointer the focus follows (focus.h), the wheel the virtual buttons
//   "WheelUp" and "WheelDown";
// - the actions a player may move to other keys (key_bindings.h): Jump (Space, Up, W), Fire
//   (F, X), Pause (P) and Back (Escape, Backspace), the last one the back key;
// - the fixed keys of the tables below: the arrows, Tab (Shift+Tab also "TabBack"), Enter and
//   Space ("Activate"; Enter also "Submit"), Page Up and Down, L ("Leaderboard");
// - the gamepad: A jumps and activates, B and Back go back, X and the right trigger fire,
//   Start pauses, submits and presses, Y is "Leaderboard", the D-pad and the left stick are the
//   arrows, the shoulders Tab (the left one backwards);
// - while a text field has focus, typed text goes to the field, Backspace and the arrows are
//   edit keys, Escape is the back key, and letters never jump;
// - while the options page waits for a key to bind, the next key goes there and nowhere else;
// - losing focus and minimising reach the game as focus and pause changes;
// - F11 and Alt+Enter ask for fullscreen; closing the window asks the engine to quit.

#include <SDL2/SDL.h>

#include <map>
#include <set>
#include <string>

namespace engine {
class Engine;
}

namespace engine::sdl {

class InputMapper {
  public:
    enum class Action { None, ToggleFullscreen, Quit };
    // Window size in screen coordinates and in drawable pixels, for mouse scaling.
    struct Geometry {
        int windowWidth = 0, windowHeight = 0;
        int drawableWidth = 0, drawableHeight = 0;
    };

    InputMapper() = default;
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    Action handle(const SDL_Event& ev, Engine& engine, const Geometry& g);

    // The app sets this while a text field is being edited.
    void setTextFieldFocus(bool focused);
    bool textFieldFocus() const { return textFocus_; }
    int gamepadCount() const { return int(pads_.size()); }

  private:
    // A virtual button held by several sources (keys, pad buttons, axes): it goes up when the
    // last one is let go.
    void hold(Engine& e, const std::string& button, int source, bool down);
    int fingerId(SDL_FingerID f, bool begin);
    void releaseFinger(SDL_FingerID f);
    Action key(const SDL_KeyboardEvent& k, Engine& e);
    void padButton(const SDL_ControllerButtonEvent& b, Engine& e);
    void padAxis(const SDL_ControllerAxisEvent& a, Engine& e);
    void window(const SDL_WindowEvent& w, Engine& e);
    void pause(Engine& e, bool paused);
    void pointer(Engine& e, int x, int y, const Geometry& g);
    void wheel(Engine& e, int y);

    bool textFocus_ = false;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    std::map<std::string, std::set<int>> held_;  // virtual button -> sources holding it
    std::set<SDL_Keycode> swallowed_;            // keys taken by a capture, until let go
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    bool paused_ = false;
};

}  // namespace engine::sdl
