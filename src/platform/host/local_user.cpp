/*
 * An unset and an empty USER both give the fallback name.
 */
#include "platform/host/local_user.h"

#include <cstdlib>

namespace engine {

std::string localUserName() {
    const char* user = std::getenv("USER");
    return user && *user ? user : "Player";
}

}  // namespace engine
