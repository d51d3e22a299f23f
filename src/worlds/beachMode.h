#pragma once
// The beach world's runner; its scene and levels are its row of the world table.

#include "platform/core/registry.h"
#include "runner/WorldRunner.h"

class beachMode : public runner::WorldRunner<beachMode> {
  public:
    static const runner::WorldDef& world();
    static const engine::HandlerTable<beachMode> handlers;
};
