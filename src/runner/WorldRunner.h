#pragma once
// A world's runner class: the shared runner with the world's own statics. Each world is
//     class snowScript : public runner::WorldRunner<snowScript> { ... world() ... };
// so snowScript::gamestate and moveCharacter::gamestate are two statics, as the game has them.

#include "runner/RunnerCore.h"

namespace runner {

template <class World>
class WorldRunner : public RunnerCore {
  public:
    static inline state::RunStatics run;
    static inline int& gamestate = run.gamestate;
    static inline int& playerState = run.playerState;
    static inline engine::Vec2& DifferencePosition = run.DifferencePosition;

    WorldRunner() : RunnerCore(World::world(), run) {}
};

}  // namespace runner
