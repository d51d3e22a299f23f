#pragma once
// The run states of the five worlds' runners, for the code that looks at all of them (the
// coins spin while any world plays; the main menu turns a left-over pause back to play).

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace runner {

// One world's static run state, owned by the world's runner class.
struct RunStatics {
    int gamestate = 0;    // PLAY 1, OVER 2, PAUSE 3; 0 before the first scene start
    int playerState = 0;  // RUNNING 1, LOWER_JUMP 2, HIGHER_JUMP 3; 0 before the first landing
    engine::Vec2 DifferencePosition;
};

struct RunStateEntry {
    std::string world;  // the runner's class name
    RunStatics* state;
};

// In the order the main menu looks at them: moveCharacter, snowScript, nightmode, rainingmode,
// beachMode.
std::vector<RunStateEntry>& runStates();
void addRunState(std::string world, RunStatics* state);

}  // namespace runner
