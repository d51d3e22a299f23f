/*
 * Writes out the settings and both output streams by hand, because std::_Exit runs no destructors
 * and no atexit handlers.
 */
#include "app/leave_now.h"

#include <cstdlib>
#include <iostream>

#include "platform/core/engine.h"
#include "platform/settings/settings.h"

namespace app {

void leaveNow(engine::Engine& e, int status) {
    if (auto* settings = e.service<engine::Settings>()) settings->flush();
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(status);
}

}  // namespace app
