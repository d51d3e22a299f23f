#pragma once
// The beach world's runner (scene "5thScene", levels 21 to 25); level 25 ends the game.

#include "platform/core/registry.h"
#include "runner/WorldRunner.h"

class beachMode : public runner::WorldRunner<beachMode> {
  public:
    static const runner::WorldDef& world();
    static const engine::HandlerTable<beachMode> handlers;
};
