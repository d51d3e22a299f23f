// Synthesised SDL events through the input mapper into the engine's next frame.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/register.h"
#include "platform/sdl/input_mapper.h"
#include "platform/settings/settings.h"
#include "platform/ui/focus.h"
#include "platform/ui/key_bindings.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"

using engine::EditKey;
using engine::TouchPhase;
using engine::Vec2;
using engine::sdl::InputMapper;

namespace {

// Feeds hand-built SDL events to an InputMapper and checks what the engine's input reports in the
// frame that follows. The builders below start from a zeroed event and fill in only the fields a
// test needs. A test sends one or more events, steps the engine with next(), and reads touches,
// buttons, text or edit keys; events sent without a step between them land in the same frame.
// Mapper and engine keep what is held from one event to the next, so tests let keys go before
// trying others. BoundKeys adds settings and the UI, for key bindings that change and for focus.
SDL_Event keyEvent(SDL_Keycode key, bool down, Uint16 mod = 0, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

// Coordinates are window points with y down, as SDL gives them. `which` names the mouse;
// SDL_TOUCH_MOUSEID there marks an event SDL made up from a touch.
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x, e.button.y = y;
    return e;
}

// The state field says the left button is held, whether or not a press was sent before.
SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x, e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y down, and ids that are
// arbitrary numbers rather than small indices.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

SDL_Event padButton(SDL_GameControllerButton b, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = Uint8(b);
    return e;
}

// Values span the Sint16 range: a stick goes both ways from 0, a trigger only from 0 up.
SDL_Event padAxis(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = Uint8(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// GoogleTest builds a new fixture for each test, so no held key, finger id or text focus carries
// over from one test to another.
class InputMapping : public coretest::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        makeEngine();
    }
    // The returned Action is what the caller has to carry out itself, such as switching to
    // fullscreen; most tests look only at the input and drop it.
    InputMapper::Action send(const SDL_Event& e) { return mapper.handle(e, *eng, geometry); }
    // No step comes between the events, so the engine sees them all in one frame, in the order
    // given.
    void sendAll(std::initializer_list<SDL_Event> events) {
        for (auto& e : events)
            send(e);
    }
    // Down and up edges last one frame, so whatever a test wants from this frame must be read
    // before it calls next() again.
    const engine::Input& next() {
        eng->step();
        return eng->input();
    }
    // Holds state between events, so a test must send its whole sequence through this one mapper.
    InputMapper mapper;
    // A 640 x 360 window drawn at twice the pixels (high DPI).
    InputMapper::Geometry geometry{640, 360, 1280, 720};
};

TEST_F(InputMapping, TheMouseIsTouchZeroInDrawablePixelsWithYUp) {
    send(mouseButton(true, 100, 50));
    const auto& in = next();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).fingerId, 0);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    // Window x 100 doubles to 200. Window y 50 is 100 pixels from the top, and 720 - 100 = 620
    // from the bottom.
    EXPECT_EQ(in.touch(0).position, Vec2(200, 620));

    send(mouseMotion(110, 40));
    EXPECT_EQ(next().touch(0).phase, TouchPhase::Moved);
    // The pointer went 10 points right and 10 up the window, from (200, 620) to (220, 640) in
    // pixels: a smaller window y is a larger touch y.
    EXPECT_EQ(eng->input().touch(0).deltaPosition, Vec2(20, 20));
    send(mouseButton(false, 110, 40));
    EXPECT_EQ(next().touch(0).phase, TouchPhase::Ended);
    // An ended touch is reported for one frame and is gone in the next.
    EXPECT_EQ(next().touchCount(), 0);
}

TEST_F(InputMapping, MotionWithoutAPressAndTouchMadeMouseEventsAreNotTouches) {
    // This motion claims a held left button, but no press came before it, so the state field alone
    // must not start a touch.
    send(mouseMotion(10, 10));
    // The finger behind such a mouse event sends its own finger events, so taking both would count
    // one contact twice.
    send(mouseButton(true, 10, 10, SDL_TOUCH_MOUSEID));
    EXPECT_EQ(next().touchCount(), 0);
}

TEST_F(InputMapping, FingersAreTouchesWithTheLowestFreeIds) {
    send(finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    send(finger(SDL_FINGERDOWN, 91, 0.5f, 1.0f));
    const auto& in = next();
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touch(0).fingerId, 0);
    // 0.25 of 1280 is 320; 0.25 of 720 is 180 from the top, which leaves 540 from the bottom. The
    // second finger, at y 1.0, is on the bottom edge and gets 0.
    EXPECT_EQ(in.touch(0).position, Vec2(320, 540));
    EXPECT_EQ(in.touch(1).fingerId, 1);
    EXPECT_EQ(in.touch(1).position, Vec2(640, 0));
    send(finger(SDL_FINGERUP, 77, 0.25f, 0.25f));
    // Two steps let the lifted finger's touch run out, so the count of 2 below is finger 91 and
    // the new one.
    next();
    next();
    send(finger(SDL_FINGERDOWN, 12, 0.1f, 0.1f));  // takes the freed id 0
    const auto& later = next();
    ASSERT_EQ(later.touchCount(), 2);
    // Index and id part ways here: finger 91 keeps id 1 but is now first in the list, and the
    // newcomer comes second with id 0.
    EXPECT_EQ(later.touch(1).fingerId, 0);
}

TEST_F(InputMapping, JumpKeysAndTheBackKey) {
    struct Case {
        SDL_Keycode key;
        bool jump, back;
    };
    const Case cases[] = {{SDLK_SPACE, true, false},     {SDLK_UP, true, false},
                          {SDLK_w, true, false},         {SDLK_ESCAPE, false, true},
                          {SDLK_BACKSPACE, false, true}, {SDLK_a, false, false}};
    for (const Case& c : cases) {
        send(keyEvent(c.key, true));
        const auto& in = next();
        EXPECT_EQ(in.buttonDown("Jump"), c.jump) << SDL_GetKeyName(c.key);
        EXPECT_EQ(in.backKeyDown(), c.back) << SDL_GetKeyName(c.key);
        // Without this release Jump would still be held when the next jump key is tried, and that
        // key would give no new down edge.
        send(keyEvent(c.key, false));
        EXPECT_EQ(next().buttonUp("Jump"), c.jump) << SDL_GetKeyName(c.key);
    }
}

TEST_F(InputMapping, PageKeysAreVirtualButtonsOfTheirOwnOutsideTextFields) {
    struct Case {
        SDL_Keycode key;
        const char* button;
    };
    const Case cases[] = {{SDLK_LEFT, "Left"},       {SDLK_RIGHT, "Right"},
                          {SDLK_TAB, "Tab"},         {SDLK_RETURN, "Submit"},
                          {SDLK_KP_ENTER, "Submit"}, {SDLK_l, "Leaderboard"}};
    for (const Case& c : cases) {
        send(keyEvent(c.key, true));
        EXPECT_TRUE(next().buttonDown(c.button)) << SDL_GetKeyName(c.key);
        send(keyEvent(c.key, true, 0, true));  // a held key's repeat is no new press
        EXPECT_FALSE(next().buttonDown(c.button)) << SDL_GetKeyName(c.key);
        send(keyEvent(c.key, false));
        EXPECT_TRUE(next().buttonUp(c.button)) << SDL_GetKeyName(c.key);
    }
    mapper.setTextFieldFocus(true);  // there they edit the text instead
    // With the focus in a text field, neither key may press its page button.
    sendAll({keyEvent(SDLK_LEFT, true), keyEvent(SDLK_l, true)});
    EXPECT_FALSE(next().buttonDown("Left"));
    EXPECT_FALSE(eng->input().buttonDown("Leaderboard"));
}

TEST_F(InputMapping, JumpStaysHeldWhileAnyOfItsKeysIsDownAndRepeatsDoNothing) {
    sendAll({keyEvent(SDLK_SPACE, true), keyEvent(SDLK_w, true)});
    EXPECT_TRUE(next().buttonDown("Jump"));
    // Space repeats and is let go within one frame while W stays down, so Jump must show neither
    // edge and still read as held. Only W's release, as the last key, gives the up edge.
    sendAll({keyEvent(SDLK_SPACE, true, 0, true), keyEvent(SDLK_SPACE, false)});
    const auto& in = next();
    EXPECT_FALSE(in.buttonDown("Jump"));
    EXPECT_FALSE(in.buttonUp("Jump"));
    EXPECT_TRUE(in.button("Jump"));
    send(keyEvent(SDLK_w, false));
    EXPECT_TRUE(next().buttonUp("Jump"));
}

TEST_F(InputMapping, ATextFieldTakesTypedTextAndEditKeys) {
    mapper.setTextFieldFocus(true);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    std::strcpy(text.text.text, "wé");
    // The W key press adds no text by itself: the typed text comes from the SDL_TEXTINPUT event
    // alone. The edit keys are kept in the order they came.
    sendAll({keyEvent(SDLK_w, true), text, keyEvent(SDLK_BACKSPACE, true),
             keyEvent(SDLK_LEFT, true), keyEvent(SDLK_RETURN, true)});
    const auto& in = next();
    EXPECT_FALSE(in.buttonDown("Jump"));
    EXPECT_FALSE(in.backKeyDown());
    EXPECT_EQ(in.typedText(), "wé");
    EXPECT_EQ(in.editKeys(),
              (std::vector<EditKey>{EditKey::Backspace, EditKey::Left, EditKey::Enter}));

    mapper.setTextFieldFocus(false);
    // Backspace was not let go since its press above, but that press went to the text field, so
    // this one is a fresh press of the back key. Text that arrives without the focus is dropped.
    sendAll({text, keyEvent(SDLK_BACKSPACE, true)});
    EXPECT_EQ(next().typedText(), "");
    EXPECT_TRUE(eng->input().backKeyDown());
}

TEST_F(InputMapping, FullscreenKeysAndQuitting) {
    EXPECT_EQ(send(keyEvent(SDLK_F11, true)), InputMapper::Action::ToggleFullscreen);
    EXPECT_EQ(send(keyEvent(SDLK_RETURN, true, KMOD_LALT)), InputMapper::Action::ToggleFullscreen);
    // Enter asks for fullscreen only together with Alt; alone it is an ordinary key and no action
    // comes back.
    EXPECT_EQ(send(keyEvent(SDLK_RETURN, true)), InputMapper::Action::None);
    EXPECT_FALSE(eng->quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Quitting shows up in two places: as the returned Action and as the engine's own quit flag.
    EXPECT_EQ(send(quit), InputMapper::Action::Quit);
    EXPECT_TRUE(eng->quitRequested());
}

TEST_F(InputMapping, FocusAndMinimisingReachTheGame) {
    auto* o = eng->createObject("probe");
    o->add<coretest::Probe>();
    // The first step lets the new object get going; clearing the journal after it keeps those
    // entries out of the comparison.
    next();
    coretest::journal().clear();
    // Five events make four journal lines: being hidden after being minimised must not pause the
    // game a second time, and one restore undoes both.
    sendAll({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
             windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_RESTORED),
             windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    next();
    std::vector<std::string> seen;
    // The probe also logs its updates, which say nothing about focus or pausing.
    for (auto& j : coretest::journal())
        if (j.find("update") == std::string::npos) seen.push_back(j);
    EXPECT_EQ(seen, (std::vector<std::string>{"probe.blur", "probe.pause", "probe.unpause",
                                              "probe.focus"}));
}

TEST_F(InputMapping, GamepadButtonsJumpAndGoBack) {
    SDL_Event a{};
    a.type = SDL_CONTROLLERBUTTONDOWN;
    a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    SDL_Event back = a;
    back.cbutton.button = SDL_CONTROLLER_BUTTON_BACK;
    sendAll({a, back});
    const auto& in = next();
    EXPECT_TRUE(in.buttonDown("Jump"));
    EXPECT_TRUE(in.backKeyDown());
}

// The virtual buttons of the pages and of the run, by key: what each one holds (besides Jump and
// the back key, above).
TEST_F(InputMapping, KeysHoldTheVirtualButtonsOfThePagesAndTheRun) {
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        std::vector<const char*> buttons;
    };
    const Case cases[] = {
        {SDLK_UP, 0, {"Jump", "Up"}},
        {SDLK_DOWN, 0, {"Down"}},
        {SDLK_SPACE, 0, {"Jump", "Activate"}},
        {SDLK_RETURN, 0, {"Submit", "Activate"}},
        {SDLK_f, 0, {"Fire"}},
        {SDLK_x, 0, {"Fire"}},
        {SDLK_p, 0, {"Pause"}},
        {SDLK_TAB, KMOD_LSHIFT, {"Tab", "TabBack"}},
        {SDLK_PAGEDOWN, 0, {"PageDown"}},
    };
    // Each key is checked against this whole list, so a button it should not hold fails the test
    // just as a missing one does.
    const char* all[] = {"Jump",  "Up",  "Down",    "Activate", "Submit", "Fire",
                         "Pause", "Tab", "TabBack", "PageDown", "Left",   "Right"};
    for (const Case& c : cases) {
        send(keyEvent(c.key, true, c.mod));
        const auto& in = next();
        for (const char* b : all) {
            bool want = std::find_if(c.buttons.begin(), c.buttons.end(), [&](const char* w) {
                            // Turned into a std::string so that the text is compared; two const
                            // char* would compare by address.
                            return std::string(w) == b;
                        }) != c.buttons.end();
            EXPECT_EQ(in.buttonDown(b), want) << SDL_GetKeyName(c.key) << ": " << b;
        }
        // Up and Space both hold Jump, so every key goes up, with a step after it, before the next
        // one is tried.
        send(keyEvent(c.key, false, c.mod));
        next();
    }
}

class BoundKeys : public InputMapping {
  protected:
    void SetUp() override {
        InputMapping::SetUp();
        // Kept in memory, so keys rebound in one test are not there in the next.
        eng->provide<engine::Settings>(engine::Settings::openInMemory());
        engine::attachUi(*eng);
    }
    engine::KeyBindings& bindings() { return eng->require<engine::KeyBindings>(); }
    // Presses and releases the key with a step for each, and returns whether the press gave the
    // button a down edge. The key is up again on return, so calls can follow one another.
    bool press(SDL_Keycode key, const char* button) {
        send(keyEvent(key, true));
        bool down = next().buttonDown(button);
        send(keyEvent(key, false));
        next();
        return down;
    }
};

TEST_F(BoundKeys, AMovedKeyDoesItsNewJobOnlyAndLeavesItsOldAction) {
    // Setting a key replaces Jump's whole list, so Space stops jumping, and it takes F away from
    // Fire, which keeps X. Activate is not part of Jump, so Space still holds it.
    bindings().set("Jump", "F");
    EXPECT_TRUE(press(SDLK_f, "Jump"));
    EXPECT_FALSE(press(SDLK_f, "Fire")) << "F went from Fire to Jump";
    EXPECT_TRUE(press(SDLK_x, "Fire"));
    EXPECT_FALSE(press(SDLK_SPACE, "Jump"));
    EXPECT_TRUE(press(SDLK_SPACE, "Activate")) << "Space still presses the focused button";
    bindings().reset();
    EXPECT_TRUE(press(SDLK_SPACE, "Jump"));
    EXPECT_TRUE(press(SDLK_f, "Fire"));
}

TEST_F(BoundKeys, EscapeGivesUpACaptureAndDoesNothingElse) {
    bindings().startCapture("Jump");
    // Escape is a key of Back by default, but while a capture runs it only ends the capture: Back
    // is not pressed and Jump keeps the keys it had.
    send(keyEvent(SDLK_ESCAPE, true));
    EXPECT_FALSE(next().backKeyDown());
    EXPECT_EQ(bindings().capturing(), "");
    EXPECT_EQ(bindings().describe("Jump"), "Space, Up, W");
}

TEST_F(BoundKeys, ACaptureTakesTheNextKeyAndNothingElseSeesIt) {
    bindings().startCapture("Back");
    // The captured key becomes Back's only key, yet this press itself must not go back.
    send(keyEvent(SDLK_q, true));
    const auto& in = next();
    EXPECT_FALSE(in.backKeyDown());
    EXPECT_EQ(bindings().capturing(), "");
    EXPECT_EQ(bindings().keys("Back"), (std::vector<std::string>{"Q"}));
    // Q has to come up first, so that the next press is a new one and can show that the binding
    // works.
    send(keyEvent(SDLK_q, false));
    next();
    send(keyEvent(SDLK_q, true));
    EXPECT_TRUE(next().backKeyDown());
    send(keyEvent(SDLK_ESCAPE, true));
    EXPECT_FALSE(next().backKeyDown()) << "Escape is no longer Back";
}

TEST_F(BoundKeys, TheMouseOverTheWindowTakesTheFocusWithItAndLeavingEndsTheHover) {
    // Two buttons on a 1280 x 720 UI, drawn at the window's double pixels: "right" lies under
    // window point (480, 180).
    engine::registerRenderComponents();
    // The component types must be registered before the scene loads, since the scene names them by
    // string.
    engine::registerUiComponents();
    data.scene("ui", R"([{"name": "UI Root", "children": [
      {"name": "Camera", "components": [{"type": "Camera", "role": "ui", "orthographicSize": 360}]},
      {"name": "left", "position": [-320, 0, 0], "components": [
         {"type": "UISprite", "size": [200, 100]}, {"type": "Button", "default": true}]},
      {"name": "right", "position": [320, 0, 0], "components": [
         {"type": "UISprite", "size": [200, 100]}, {"type": "Button"}]}]}])");
    // Matches the drawable size in the fixture's geometry, so that mapped mouse positions and the
    // UI camera agree.
    eng->screen().width = 1280;
    eng->screen().height = 720;
    eng->loadSceneNow("ui");
    next();
    auto& focus = eng->require<engine::UiSystem>().keyFocus();
    // "left" is marked as the default button, so it has the focus before the mouse moves.
    ASSERT_EQ(focus.focused()->name(), "left");
    SDL_Event over{};
    over.type = SDL_MOUSEMOTION;
    // Doubled, this is pixel (960, 360). The screen's centre is (640, 360), and with an
    // orthographic size of 360 on a height of 720 one UI unit is one pixel, so the pointer is at
    // (320, 0), the middle of "right". No button is held: hovering alone moves the focus.
    over.motion.x = 480, over.motion.y = 180;
    send(over);
    next();
    EXPECT_EQ(focus.focused()->name(), "right");
    send(windowEvent(SDL_WINDOWEVENT_LEAVE));
    next();
    EXPECT_EQ(focus.focused()->name(), "right") << "the focus stays where the mouse left it";
}

TEST_F(InputMapping, GamepadButtonsAndSticksHoldTheirVirtualButtons) {
    struct Case {
        SDL_Event down, up;
        std::vector<const char*> buttons;
        bool back;
    };
    using B = SDL_GameControllerButton;
    // Builds the press and the release of the same button. Sticks and triggers have no release
    // event, so their cases below spell out a second axis value instead.
    auto pad = [](B b, std::vector<const char*> buttons, bool back = false) {
        return Case{padButton(b, true), padButton(b, false), std::move(buttons), back};
    };
    const Case cases[] = {
        pad(SDL_CONTROLLER_BUTTON_A, {"Jump", "Activate"}),
        pad(SDL_CONTROLLER_BUTTON_B, {}, true),
        pad(SDL_CONTROLLER_BUTTON_X, {"Fire"}),
        pad(SDL_CONTROLLER_BUTTON_START, {"Submit", "Pause", "Activate"}),
        pad(SDL_CONTROLLER_BUTTON_DPAD_UP, {"Up"}),
        pad(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {"Tab", "TabBack"}),
        pad(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {"Tab"}),
        {padAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000),
         padAxis(SDL_CONTROLLER_AXIS_LEFTX, -2000),
         {"Left"},
         false},
        {padAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000),
         padAxis(SDL_CONTROLLER_AXIS_LEFTY, 0),
         {"Down"},
         false},
        {padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32000),
         padAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 100),
         {"Fire"},
         false},
    };
    // Back is missing from this list because it is read through backKeyDown and checked apart.
    const char* all[] = {"Jump", "Activate", "Fire", "Submit", "Pause",
                         "Up",   "Down",     "Left", "Tab",    "TabBack"};
    for (const Case& c : cases) {
        send(c.down);
        const auto& in = next();
        for (const char* b : all) {
            bool want = std::find_if(c.buttons.begin(), c.buttons.end(), [&](const char* w) {
                            return std::string(w) == b;
                        }) != c.buttons.end();
            EXPECT_EQ(in.buttonDown(b), want) << b << " of case " << (&c - cases);
        }
        EXPECT_EQ(in.backKeyDown(), c.back) << "case " << (&c - cases);
        // For an axis this is a value at or near rest: -2000 is not zero, but must still count as
        // let go.
        send(c.up);
        const auto& after = next();
        for (const char* b : c.buttons)
            EXPECT_TRUE(after.buttonUp(b)) << b << " let go, case " << (&c - cases);
    }
}

TEST_F(InputMapping, EachWheelNotchIsOnePressOfItsWay) {
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    // A wheel sends no release, so the button has to come up by itself: down in the first frame,
    // no longer held in the second.
    w.wheel.y = -1;
    send(w);
    EXPECT_TRUE(next().buttonDown("WheelDown"));
    EXPECT_FALSE(next().button("WheelDown"));
    // A positive y is the other way, and so presses WheelUp.
    w.wheel.y = 2;
    send(w);
    EXPECT_TRUE(next().buttonDown("WheelUp"));
}

}  // namespace
