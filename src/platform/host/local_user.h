#pragma once

#include <string>

namespace engine {

// The name the local profile goes by: the login name of the desktop user, else "Player".
std::string localUserName();

}  // namespace engine
