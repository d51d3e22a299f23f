#include "runner/moveCharacter.h"

#include "runner/runnerHandlers.h"

runner::RunStatics moveCharacter::run;
engine::ObjectRef moveCharacter::bullet;

const engine::HandlerTable<moveCharacter> moveCharacter::handlers =
    runner::runnerHandlers<moveCharacter>(true);

moveCharacter::moveCharacter() : RunnerCore(world(), run) {}
