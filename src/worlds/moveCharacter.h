#pragma once
// The base world's runner. Its bullet, moveCharacter::bullet, is the runner core's
// (runner::RunnerCore::bullet), shared by all five worlds.

#include "platform/core/registry.h"
#include "runner/WorldRunner.h"

class moveCharacter : public runner::WorldRunner<moveCharacter> {
  public:
    static const runner::WorldDef& world();
    static const engine::HandlerTable<moveCharacter> handlers;
};
