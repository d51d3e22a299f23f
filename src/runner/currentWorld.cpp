/*
 * Maps the current level to a class name and searches the components of "character" for the one
 * registered under that name.
 */
#include "runner/currentWorld.h"

#include "frontend/Main.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "runner/RunnerCore.h"

namespace runner {

std::string worldClassOfLevel(int level) {
    if (level >= 1 && level <= 5) return "snowScript";
    if (level >= 6 && level <= 10) return "rainingmode";
    if (level >= 11 && level <= 15) return "moveCharacter";
    if (level >= 16 && level <= 20) return "nightmode";
    return "beachMode";
}

RunnerCore* currentWorld(engine::Engine& e) {
    std::string cls = worldClassOfLevel(Main::gameLevel);
    engine::GameObject* ch = e.find("character");
    // Without a "character" the search is skipped and control reaches the same error as for a
    // missing component. The first component with a matching registered name decides the result.
    if (ch)
        for (auto& c : ch->components())
            if (auto* t = engine::Registry::instance().of(*c); t && t->name == cls)
                return dynamic_cast<RunnerCore*>(c.get());
    engine::log::error("no ", cls, " on \"character\" in scene \"", e.activeScene(),
                       "\" for level ", Main::gameLevel);
    return nullptr;
}

}  // namespace runner
