/*
 * Turns a component name and a handler name into a call, using the type registry instead of the
 * component's header. callCurrentWorld picks the component name from the current level and goes
 * through callHandler, which does the lookup in find.
 */
#include "state/calls.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "state/Main.h"
#include "state/worlds.h"

namespace state {
namespace {
const engine::HandlerInfo* find(engine::GameObject& on, std::string_view component,
                                std::string_view handler, engine::Component*& target) {
    for (auto& c : on.components())
        if (auto* t = engine::Registry::instance().of(*c); t && t->name == component) {
            // target is set before the handler is looked up, so a handler that is found always
            // comes with its component. The first component of that name ends the search, even if
            // it lacks the handler.
            target = c.get();
            return t->handler(handler);
        }
    return nullptr;
}
}  // namespace

bool callHandler(engine::GameObject* on, std::string_view component, std::string_view handler) {
    engine::Component* target = nullptr;
    // A null object counts as not found, so callers can pass the result of a find unchecked.
    const engine::HandlerInfo* h = on ? find(*on, component, handler, target) : nullptr;
    if (!h) return false;
    h->call(*target, nullptr);
    return true;
}

bool callCurrentWorld(engine::Engine& e, std::string_view handler) {
    const std::string runner = runnerOfLevel(Main::gameLevel);
    if (callHandler(e.find("character"), runner, handler)) return true;
    engine::log::error("no ", runner, " on \"character\" in scene \"", e.activeScene(),
                       "\" for level ", Main::gameLevel);
    return false;
}

}  // namespace state
