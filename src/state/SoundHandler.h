#pragma once
// The sound requests. Game code never plays a sound: it raises one of these flags, and the sound
// event board (frontend/SoundHandler, which inherits them) plays it on its next frame and lowers
// the flag. `muzic` is the board's copy of the stored sound switch.

namespace state {

struct SoundHandler {
    static bool is_sound2;
    static int muzic;
    static bool isJump, isButtonClick, isCatSound, isLevelCompleted, isExpandButton, isHeartPower,
        isLevelButton, istapToRun, isCoin, istookPower, isStarPower, isGun, isPlayerDeath,
        isObstacleDeath;
};

}  // namespace state
