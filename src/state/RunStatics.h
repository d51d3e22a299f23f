#pragma once
// A world's run-state statics. Each runner class owns one set (snowScript::gamestate and
// moveCharacter::gamestate are two statics, as the game has them); the coin spin and the main
// menu read the sets of all five worlds through the world list (state/worlds.h).

#include "platform/core/math.h"

namespace state {

// The values of `gamestate`.
inline constexpr int PLAY = 1, OVER = 2, PAUSE = 3;

struct RunStatics {
    int gamestate = 0;    // PLAY, OVER or PAUSE; 0 before the first scene start
    int playerState = 0;  // RUNNING 1, LOWER_JUMP 2, HIGHER_JUMP 3; 0 before the first landing
    engine::Vec2 DifferencePosition;
};

}  // namespace state
