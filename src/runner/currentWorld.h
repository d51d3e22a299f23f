#pragma once
// The running world's controller, as other components reach it: the component of the scene
// object "character" whose class the current level names (1-5 snowScript, 6-10 rainingmode,
// 11-15 moveCharacter, 16-20 nightmode, any other level beachMode).

#include <string>

namespace engine {
class Engine;
}

namespace runner {

class RunnerCore;

// The class name of the world of a level.
std::string worldClassOfLevel(int level);
// Null (and logged) when "character" or that component is missing.
RunnerCore* currentWorld(engine::Engine& e);

}  // namespace runner
