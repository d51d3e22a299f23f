#pragma once
// The boot controller. Its statics carry the app id, the sound state and the exit prompt's
// state across scenes.

#include <string>

#include "platform/core/component.h"

class vostrel_engine : public engine::Behaviour {
public:
    static std::string AppID;
    static int _CheckSound;        // 1 sound on, 0 off
    static bool is_show_prompt;    // the exit / cross-promotion prompt is up
    static bool is_active_menu;    // the prompt was closed; the main panel must return
    static std::string ads_skin;   // the immediate-mode GUI skin of the prompt
};
