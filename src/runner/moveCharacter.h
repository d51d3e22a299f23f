#pragma once
// The base world's runner (scene "1stScene", levels 11 to 15): the shared runner with the base
// world's tables, its own statics, and the names of its own objects.

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "runner/RunnerCore.h"

class moveCharacter : public runner::RunnerCore {
public:
    static runner::RunStatics run;
    static inline int& gamestate = run.gamestate;
    static inline int& playerState = run.playerState;
    static inline engine::Vec2& DifferencePosition = run.DifferencePosition;
    // The most recently fired bullet, shared by the runners of all five worlds.
    static engine::ObjectRef bullet;

    moveCharacter();

    static const runner::WorldDef& world();
    static const engine::HandlerTable<moveCharacter> handlers;
};
