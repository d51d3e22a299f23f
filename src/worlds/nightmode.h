#pragma once
// The night world's runner; its scene and levels are its row of the world table.

#include "platform/core/registry.h"
#include "runner/WorldRunner.h"

class nightmode : public runner::WorldRunner<nightmode> {
  public:
    static const runner::WorldDef& world();
    static const engine::HandlerTable<nightmode> handlers;
};
