#pragma once
// The snow world's runner (scene "3rdScene", levels 1 to 5).

#include "platform/core/registry.h"
#include "runner/WorldRunner.h"

class snowScript : public runner::WorldRunner<snowScript> {
  public:
    static const runner::WorldDef& world();
    static const engine::HandlerTable<snowScript> handlers;
};
