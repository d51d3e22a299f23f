#include "platform/sdl/input_mapper.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace engine::sdl {

namespace {
// Sources of "Jump": keys by their key code, the gamepad by a number no key has.
constexpr int kPadJump = -1;

// Keys and gamepad buttons that are virtual buttons of their own, for pages that move between
// their controls (the leaderboard's tabs and selectors, its OK) and the menu's Scores shortcut.
struct KeyButton {
    SDL_Keycode key;
    const char* button;
};
constexpr KeyButton kKeyButtons[] = {
    {SDLK_LEFT, "Left"},     {SDLK_RIGHT, "Right"},     {SDLK_TAB, "Tab"},
    {SDLK_RETURN, "Submit"}, {SDLK_KP_ENTER, "Submit"}, {SDLK_l, "Leaderboard"},
};
struct PadButton {
    SDL_GameControllerButton pad;
    const char* button;
};
constexpr PadButton kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Tab"}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Tab"},
    {SDL_CONTROLLER_BUTTON_START, "Submit"},     {SDL_CONTROLLER_BUTTON_Y, "Leaderboard"},
};

Vec2 mousePixel(int x, int y, const InputMapper::Geometry& g) {
    float sx = g.windowWidth > 0 ? float(g.drawableWidth) / float(g.windowWidth) : 1;
    float sy = g.windowHeight > 0 ? float(g.drawableHeight) / float(g.windowHeight) : 1;
    return {float(x) * sx, float(g.drawableHeight) - float(y) * sy};
}

Vec2 fingerPixel(float x, float y, const InputMapper::Geometry& g) {
    return {x * float(g.drawableWidth), (1 - y) * float(g.drawableHeight)};
}
}  // namespace

InputMapper::~InputMapper() {
    for (auto& [id, pad] : pads_)
        SDL_GameControllerClose(pad);
}

void InputMapper::setTextFieldFocus(bool focused) {
    if (focused == textFocus_) return;
    textFocus_ = focused;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (focused)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
}

void InputMapper::jump(Engine& e, int source, bool down) {
    // Several keys may hold the button; it goes up when the last one is let go.
    bool before = !jumpSources_.empty();
    if (down)
        jumpSources_.insert(source);
    else
        jumpSources_.erase(source);
    bool after = !jumpSources_.empty();
    if (before != after) e.input().queueButton("Jump", after);
}

int InputMapper::fingerId(SDL_FingerID f, bool begin) {
    if (auto it = fingers_.find(f); it != fingers_.end()) return it->second;
    if (!begin) return -1;
    std::set<int> used;
    if (mouseDown_) used.insert(0);
    for (auto& [k, id] : fingers_)
        used.insert(id);
    int id = 0;
    while (used.count(id))
        ++id;
    fingers_[f] = id;
    return id;
}

void InputMapper::releaseFinger(SDL_FingerID f) {
    fingers_.erase(f);
}

void InputMapper::pause(Engine& e, bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    e.queueAppPause(paused);
}

InputMapper::Action InputMapper::key(const SDL_KeyboardEvent& k, Engine& e) {
    const bool down = k.type == SDL_KEYDOWN;
    const SDL_Keycode sym = k.keysym.sym;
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
        for (auto& r : edits)
            if (r.key == sym) {
                e.input().queueEditKey(r.edit);
                return Action::None;
            }
        if (sym == SDLK_ESCAPE && !k.repeat) e.input().queueBackKey();
        return Action::None;
    }
    switch (sym) {
        case SDLK_SPACE:
        case SDLK_UP:
        case SDLK_w:
            if (!k.repeat) jump(e, int(sym), down);
            break;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            if (down && !k.repeat) e.input().queueBackKey();
            break;
        default:
            if (k.repeat) break;
            for (const KeyButton& b : kKeyButtons)
                if (b.key == sym) e.input().queueButton(b.button, down);
            break;
    }
    return Action::None;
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
            if (textFocus_) in.queueText(ev.text.text);
            break;

        // Touches synthesised from the mouse by SDL are skipped: the finger events carry them.
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT && ev.button.which != SDL_TOUCH_MOUSEID &&
                !mouseDown_) {
                mouseDown_ = true;
                in.queueTouch(0, TouchPhase::Began, mousePixel(ev.button.x, ev.button.y, g));
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && ev.motion.which != SDL_TOUCH_MOUSEID)
                in.queueTouch(0, TouchPhase::Moved, mousePixel(ev.motion.x, ev.motion.y, g));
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
            releaseFinger(ev.tfinger.fingerId);
            break;
        }

        case SDL_CONTROLLERDEVICEADDED:
            if (SDL_GameController* pad = SDL_GameControllerOpen(ev.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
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
                jump(e, kPadJump, false);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool down = ev.type == SDL_CONTROLLERBUTTONDOWN;
            if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_A && !textFocus_)
                jump(e, kPadJump, down);
            if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_BACK && down) in.queueBackKey();
            for (const PadButton& b : kPadButtons)
                if (b.pad == ev.cbutton.button && !textFocus_) in.queueButton(b.button, down);
            break;
        }
        default:
            break;
    }
    return Action::None;
}

}  // namespace engine::sdl
