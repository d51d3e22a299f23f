#include "runner/moveCharacter.h"

runner::RunStatics moveCharacter::run;
engine::ObjectRef moveCharacter::bullet;

const engine::HandlerTable<moveCharacter> moveCharacter::handlers = {
    {"tapToRun", &moveCharacter::tapToRun},   {"pauseGame", &moveCharacter::pauseGame},
    {"exitYes", &moveCharacter::exitYes},     {"exitNo", &moveCharacter::exitNo},
    {"fireBullet", &moveCharacter::fireBullet}, {"saveYes", &moveCharacter::saveYes},
    {"cancel", &moveCharacter::cancel},       {"resume", &moveCharacter::resume},
    {"mainMenu", &moveCharacter::mainMenu},   {"mainMenu2", &moveCharacter::mainMenu2},
    {"nextLevel", &moveCharacter::nextLevel}, {"AfterBuy", &moveCharacter::AfterBuy},
    {"SetSubmitScore_Off", &moveCharacter::SetSubmitScore_Off},
};

moveCharacter::moveCharacter() : RunnerCore(world(), run) {}
