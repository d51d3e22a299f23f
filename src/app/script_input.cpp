/*
 * Turns the words of a keys or pad command into made-up SDL events and runs game frames between
 * press and release, so the game gets to see both. Both handlers read their whole list before
 * sending anything, so a bad name fails the command with nothing pressed. The events go straight
 * to the engine's input mapper and are not put on SDL's queue. Because the mapper is an engine
 * service, one command finds the same one as the command before it.
 */
#include "app/script_input.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

#include "app/game.h"
#include "app/script_command.h"
#include "platform/sdl/input_mapper.h"
#include "platform/ui/ui_system.h"

namespace app {
namespace {

// The game's own mapper, made on first use; it keeps what is held between commands.
engine::sdl::InputMapper& mapperOf(engine::Engine& e) {
    // The reference stays valid after the local pointer is gone because the engine keeps its share
    // from provide.
    if (auto* m = e.service<engine::sdl::InputMapper>()) return *m;
    auto m = std::make_shared<engine::sdl::InputMapper>();
    e.provide<engine::sdl::InputMapper>(m);
    return *m;
}

void send(ScriptContext& c, const SDL_Event& ev) {
    auto& e = c.game.engine();
    auto& mapper = mapperOf(e);
    // As the window loop does: keys go to a text field while it is being typed into.
    if (auto* ui = e.service<engine::UiSystem>()) mapper.setTextFieldFocus(ui->focusedField());
    const int w = e.screen().width, h = e.screen().height;
    mapper.handle(ev, e, {w, h, w, h});
}

// Splits at any run of whitespace. An empty or blank text fails here, so callers have at least one
// word to work on.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    if (out.empty()) fail("name at least one");
    return out;
}

// Modifiers travel as flags on the key events and get no key events of their own.
struct Chord {
    std::vector<SDL_Keycode> keys;
    Uint16 mod = 0;
};

Chord chordOf(const std::string& word) {
    struct Modifier {
        const char* name;
        Uint16 mod;
    };
    static const Modifier kMods[] = {
        {"Shift", KMOD_LSHIFT}, {"Ctrl", KMOD_LCTRL}, {"Alt", KMOD_LALT}};
    Chord c;
    size_t from = 0;
    while (from <= word.size()) {
        // The search starts one past the name's first character, so "+" can itself be a key:
        // "Ctrl++" gives "Ctrl" and then "+". A lone trailing plus, as in "A+", leaves an empty
        // name, which fails below.
        size_t plus = word.find('+', from + 1);
        if (plus == std::string::npos) plus = word.size();
        std::string name = word.substr(from, plus - from);
        for (char& ch : name)
            if (ch == '_') ch = ' ';
        bool isMod = false;
        // A modifier name counts as one only when something follows it. In last place it is looked
        // up as a key like any other.
        for (const Modifier& m : kMods)
            if (plus < word.size() && SDL_strcasecmp(name.c_str(), m.name) == 0)
                c.mod |= m.mod, isMod = true;
        if (!isMod) {
            SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
            if (k == SDLK_UNKNOWN)
                fail("no key \"" + excerpt(name) +
                     "\" (SDL's key names: Return, Escape, Space, Up, PageDown, F)");
            c.keys.push_back(k);
        }
        from = plus + 1;
    }
    return c;
}

SDL_Event keyEvent(SDL_Keycode k, bool down, Uint16 mod) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.keysym.sym = k;
    ev.key.keysym.mod = mod;
    return ev;
}

// Once a quit is requested no more frames run, but the callers go on sending, so held keys are
// still released.
void frame(ScriptContext& c) {
    if (!c.game.engine().quitRequested()) c.game.frame();
}
// The text a key types, as the desktop sends it beside the key while a field takes text.
std::string typedBy(SDL_Keycode k, Uint16 mod) {
    // Keys without a printable ASCII character, such as Return or the arrows, type nothing. Letter
    // keycodes are lower case, so Shift with o is turned into "O" here.
    if (k == SDLK_SPACE) return " ";
    if (k < 0x21 || k > 0x7e) return "";
    char ch = char(k);
    if ((mod & KMOD_SHIFT) && ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    return std::string(1, ch);
}

}  // namespace

void keysCommand(ScriptContext& c, const ScriptCommand& a) {
    std::vector<Chord> chords;
    for (auto& w : words(a[0].text))
        chords.push_back(chordOf(w));
    for (const Chord& ch : chords) {
        for (SDL_Keycode k : ch.keys) {
            send(c, keyEvent(k, true, ch.mod));
            auto& mapper = mapperOf(c.game.engine());
            // The send above has just refreshed the mapper's focus, so this check goes by the
            // field that had it when the key went down.
            if (std::string t = typedBy(k, ch.mod); !t.empty() && mapper.textFieldFocus()) {
                SDL_Event text{};
                text.type = SDL_TEXTINPUT;
                std::snprintf(text.text.text, sizeof text.text.text, "%s", t.c_str());
                send(c, text);
            }
        }
        // All keys of a chord are down together for this frame. The frame after the release
        // separates equal neighbours: "Down Down" takes four frames and counts as two presses.
        frame(c);
        for (SDL_Keycode k : ch.keys)
            send(c, keyEvent(k, false, ch.mod));
        frame(c);
    }
}

void padCommand(ScriptContext& c, const ScriptCommand& a) {
    struct Press {
        SDL_Event down, up;
    };
    std::vector<Press> presses;
    for (auto& w : words(a[0].text)) {
        Press p{};
        // Button names are tried first; a word that is none falls through to the axes.
        SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(w.c_str());
        if (b != SDL_CONTROLLER_BUTTON_INVALID) {
            p.down.type = SDL_CONTROLLERBUTTONDOWN;
            p.down.cbutton.button = Uint8(b);
            p.up = p.down;
            p.up.type = SDL_CONTROLLERBUTTONUP;
            presses.push_back(p);
            continue;
        }
        // An axis all the way (a stick with its way: leftx- is left), then back to rest.
        std::string name = w;
        // Without a sign the axis goes to its positive end, which is what a trigger needs.
        // "leftx-" picks the negative end and is looked up as "leftx".
        Sint16 full = SDL_JOYSTICK_AXIS_MAX;
        if (!name.empty() && (name.back() == '-' || name.back() == '+')) {
            if (name.back() == '-') full = SDL_JOYSTICK_AXIS_MIN;
            name.pop_back();
        }
        SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
        if (axis == SDL_CONTROLLER_AXIS_INVALID)
            fail("no gamepad button or axis \"" + excerpt(w) +
                 "\" (a, b, x, y, start, back, dpup, dpdown, dpleft, dpright, leftshoulder, "
                 "rightshoulder, righttrigger, leftx-, lefty+)");
        p.down.type = p.up.type = SDL_CONTROLLERAXISMOTION;
        p.down.caxis.axis = p.up.caxis.axis = Uint8(axis);
        p.down.caxis.value = full;
        p.up.caxis.value = 0;
        presses.push_back(p);
    }
    // Presses are strictly one after another, so two buttons are not held together by one command.
    for (const Press& p : presses) {
        send(c, p.down);
        frame(c);
        send(c, p.up);
        frame(c);
    }
}

}  // namespace app
