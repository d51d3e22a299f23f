#pragma once
// The snow world's runner; its scene and levels are its row of the world table.

#include "platform/core/registry.h"
#include "runner/WorldRunner.h"

class snowScript : public runner::WorldRunner<snowScript> {
  public:
    static const runner::WorldDef& world();
    static const engine::HandlerTable<snowScript> handlers;
};
