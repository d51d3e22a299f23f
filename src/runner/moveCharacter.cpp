/*
 * Builds this world's handler table, mainMenu2 included, and defines bullet.
 */
#include "runner/moveCharacter.h"

#include "runner/runnerHandlers.h"

engine::ObjectRef moveCharacter::bullet;

const engine::HandlerTable<moveCharacter> moveCharacter::handlers =
    runner::runnerHandlers<moveCharacter>(true);
