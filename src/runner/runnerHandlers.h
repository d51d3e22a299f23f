#pragma once
// The handlers every world's runner offers to the controls of its pages, in one list. The
// night and beach worlds have no mainMenu2: their replay page's menu button calls mainMenu.

#include "platform/core/registry.h"

namespace runner {

template <class World>
engine::HandlerTable<World> runnerHandlers(bool withMainMenu2) {
    engine::HandlerTable<World> t = {
        {"tapToRun", &World::tapToRun},     {"pauseGame", &World::pauseGame},
        {"exitYes", &World::exitYes},       {"exitNo", &World::exitNo},
        {"fireBullet", &World::fireBullet}, {"saveYes", &World::saveYes},
        {"cancel", &World::cancel},         {"resume", &World::resume},
        {"mainMenu", &World::mainMenu},     {"nextLevel", &World::nextLevel},
        {"AfterBuy", &World::AfterBuy},     {"SetSubmitScore_Off", &World::SetSubmitScore_Off},
    };
    if (withMainMenu2) t.push_back({"mainMenu2", &World::mainMenu2});
    return t;
}

}  // namespace runner
