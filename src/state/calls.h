#pragma once
// Calls from one game folder to a component of another, by name through the handler registry,
// as scene bindings call them: the coin store and the submission panel call back the running
// world's runner, the runners refresh the submission panel. So no game folder includes another's
// headers for a call that goes up or sideways.

#include <string_view>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace state {

// Calls `handler` of the component registered as `component` on `on`. False (and nothing done)
// when the object has no such component or the component no such handler.
bool callHandler(engine::GameObject* on, std::string_view component, std::string_view handler);

// The running world's runner: the component of the scene object "character" whose class the
// current level names (state/worlds.h). Calls its `handler`; logs and returns false when
// "character" or that component is missing.
bool callCurrentWorld(engine::Engine& e, std::string_view handler);

}  // namespace state
