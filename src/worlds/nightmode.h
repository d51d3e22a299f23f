#pragma once
// The night world's runner (scene "4thScene", levels 16 to 20).

#include "platform/core/registry.h"
#include "runner/WorldRunner.h"

class nightmode : public runner::WorldRunner<nightmode> {
  public:
    static const runner::WorldDef& world();
    static const engine::HandlerTable<nightmode> handlers;
};
