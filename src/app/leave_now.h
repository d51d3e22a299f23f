#pragma once
// Ending the process once nothing more is read from the game: what must outlast it (the
// settings, the output) is written, and the rest (objects, textures, threads) the system lets
// go of faster than taking it apart piece by piece would.

namespace engine {
class Engine;
}

namespace app {

[[noreturn]] void leaveNow(engine::Engine& e, int status);

}  // namespace app
