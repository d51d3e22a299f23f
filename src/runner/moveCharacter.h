#pragma once
// The base world's runner (scene "1stScene", levels 11 to 15).

#include "platform/core/object.h"
#include "platform/core/registry.h"
#include "runner/WorldRunner.h"

class moveCharacter : public runner::WorldRunner<moveCharacter> {
  public:
    // The most recently fired bullet, shared by the runners of all five worlds.
    static engine::ObjectRef bullet;

    static const runner::WorldDef& world();
    static const engine::HandlerTable<moveCharacter> handlers;
};
