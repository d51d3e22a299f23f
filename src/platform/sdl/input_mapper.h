#pragma once
// SDL events into the engine's input, as the game expects them on the desktop:
// - the left mouse button is touch 0; real touches are touches too (the lowest free id);
//   positions are drawable pixels with y growing upward;
// - Space, Up and W, and the gamepad's A, are the virtual button "Jump";
// - Escape, Backspace and the gamepad's Back are the back key;
// - Left and Right (the D-pad), Tab (either shoulder), Enter (Start) and L (Y) are the virtual
//   buttons "Left", "Right", "Tab", "Submit" and "Leaderboard";
// - while a text field has focus, typed text goes to the field, Backspace and the arrows are
//   edit keys, and letters never jump;
// - losing focus and minimising reach the game as focus and pause changes;
// - F11 and Alt+Enter ask for fullscreen; closing the window asks the engine to quit.

#include <SDL2/SDL.h>

#include <map>
#include <set>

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
    void jump(Engine& e, int source, bool down);
    int fingerId(SDL_FingerID f, bool begin);
    void releaseFinger(SDL_FingerID f);
    Action key(const SDL_KeyboardEvent& k, Engine& e);
    void window(const SDL_WindowEvent& w, Engine& e);
    void pause(Engine& e, bool paused);

    bool textFocus_ = false;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    std::set<int> jumpSources_;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    bool paused_ = false;
};

}  // namespace engine::sdl
