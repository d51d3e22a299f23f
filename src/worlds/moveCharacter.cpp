/*
 * Builds the base world's handler table from the shared runner handlers.
 */
#include "worlds/moveCharacter.h"

#include "runner/runnerHandlers.h"

const engine::HandlerTable<moveCharacter> moveCharacter::handlers =
    runner::runnerHandlers<moveCharacter>(true);
