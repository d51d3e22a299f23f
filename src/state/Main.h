#pragma once
// The main menu's statics, which every game folder reads: the current level and the unlock
// table. The menu component (frontend/Main) inherits them, so the menu's code and the game's
// text both say Main::gameLevel; code below the menu says state::Main::gameLevel.

#include <vector>

namespace state {

struct Main {
    static constexpr int kLevels = 25;
    static int gameLevel;                // current level, 1-25
    static std::vector<int> LevelArray;  // 25 ints; element k not 0 opens level k + 1
};

}  // namespace state
