#pragma once
// The main menu controller. Its statics carry the current level and the unlock table across
// scenes.

#include <vector>

#include "platform/core/component.h"

class Main : public engine::Behaviour {
public:
    static int gameLevel;                // current level, 1-25
    static std::vector<int> LevelArray;  // 25 ints; element k not 0 opens level k + 1
};
