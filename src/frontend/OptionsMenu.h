#pragma once
// The options page of the main menu: music and effects volume, fullscreen, vsync, the window's
// size, reduce motion, and the keys of Jump, Fire, Pause and Back (each moved to the next key
// pressed, all of them back to their defaults with Reset keys). Every option is a stored
// setting (state/options.h, the key bindings' own keys), applied where it belongs: the volumes
// by the sound board, the window's by the desktop window, reduce motion by the rain world.
//     {"type": "OptionsMenu", "panel": "Sp_Options", "menu": "Sp_Menu"}
// The panel holds a row object per option, named as in the table of rows in OptionsMenu.cpp,
// with a "value" label (the volumes, the window size) or a button "toggle" or "key" whose
// "Label" shows the choice; "hint" shows what the page waits for.

#include <string>

#include "platform/core/component.h"
#include "platform/core/registry.h"
#include "state/options.h"

class OptionsMenu : public engine::Behaviour {
  public:
    engine::GameObject* panel = nullptr;
    engine::GameObject* menu = nullptr;  // the main panel, hidden while the page is up

    void configure(engine::Config& c) override;
    void start() override;
    void update() override;

    void open();
    void close();
    void musicDown();
    void musicUp();
    void effectsDown();
    void effectsUp();
    void toggleFullscreen();
    void toggleVsync();
    void windowSmaller();
    void windowLarger();
    void toggleReduceMotion();
    void bindJump();
    void bindFire();
    void bindPause();
    void bindBack();
    void resetKeys();

    static const engine::HandlerTable<OptionsMenu> handlers;

  private:
    void refresh();
    void step(const options::Option& o, int direction);
    void toggle(const options::Option& o);
    void bind(const char* action);
    void setText(const char* path, const std::string& text);
    engine::GameObject& requireChild(const char* path);
    std::string waitingFor_;  // the action whose key the page last asked for
};
