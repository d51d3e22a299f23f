/*
 * Defines the static variables the game's parts share and registers them by name with the engine's
 * table of statics. The table gets their addresses, so a name refers to the variable itself and
 * not to a copy. The values below hold until other code sets them.
 */
#include "state/state.h"

#include <string>
#include <utility>

#include "platform/core/statics.h"
#include "state/Main.h"
#include "state/SoundHandler.h"
#include "state/StoreManagerScript.h"
#include "state/store.h"

namespace state {

// 0 is no real level; until it is set, runner::worldClassOfLevel gives "beachMode" for it.
int Main::gameLevel = 0;
// Empty at first, so it must be filled before an element is read.
std::vector<int> Main::LevelArray;
int store::coin = 0;
int store::heart = 0;
bool StoreManagerScript::isOnceUpdateValue = false;
bool SoundHandler::is_sound2 = false;
int SoundHandler::muzic = 1;
// The requests all start lowered, so no sound is pending at startup.
bool SoundHandler::isJump = false, SoundHandler::isButtonClick = false,
     SoundHandler::isCatSound = false, SoundHandler::isLevelCompleted = false,
     SoundHandler::isExpandButton = false, SoundHandler::isHeartPower = false,
     SoundHandler::isLevelButton = false, SoundHandler::istapToRun = false,
     SoundHandler::isCoin = false, SoundHandler::istookPower = false,
     SoundHandler::isStarPower = false, SoundHandler::isGun = false,
     SoundHandler::isPlayerDeath = false, SoundHandler::isObstacleDeath = false;

// The names are plain strings the compiler cannot check against the members, so a renamed member
// needs its string looked at too.
void registerStatics() {
    auto& s = engine::Statics::instance();
    s.add("Main.gameLevel", &Main::gameLevel);
    s.add("Main.LevelArray", &Main::LevelArray);
    s.add("store.coin", &store::coin);
    s.add("store.heart", &store::heart);
    s.add("StoreManagerScript.isOnceUpdateValue", &StoreManagerScript::isOnceUpdateValue);
    s.add("SoundHandler.is_sound2", &SoundHandler::is_sound2);
    s.add("SoundHandler.muzic", &SoundHandler::muzic);
    // A new sound flag needs its declaration in the struct, its definition above and a row here;
    // without the row it still compiles but is not registered by name.
    const std::pair<const char*, bool*> flags[] = {
        {"isJump", &SoundHandler::isJump},
        {"isButtonClick", &SoundHandler::isButtonClick},
        {"isCatSound", &SoundHandler::isCatSound},
        {"isLevelCompleted", &SoundHandler::isLevelCompleted},
        {"isExpandButton", &SoundHandler::isExpandButton},
        {"isHeartPower", &SoundHandler::isHeartPower},
        {"isLevelButton", &SoundHandler::isLevelButton},
        {"istapToRun", &SoundHandler::istapToRun},
        {"isCoin", &SoundHandler::isCoin},
        {"istookPower", &SoundHandler::istookPower},
        {"isStarPower", &SoundHandler::isStarPower},
        {"isGun", &SoundHandler::isGun},
        {"isPlayerDeath", &SoundHandler::isPlayerDeath},
        {"isObstacleDeath", &SoundHandler::isObstacleDeath}};
    // The prefix is added here, so the row "isCoin" is registered as "SoundHandler.isCoin".
    for (auto [name, flag] : flags)
        s.add(std::string("SoundHandler.") + name, flag);
}

}  // namespace state
