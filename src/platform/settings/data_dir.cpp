#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/settings/settings.h"

namespace engine {

std::filesystem::path defaultDataDir() {
    // A relative XDG_DATA_HOME is to be ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::filesystem::path(xdg) / "plimbo";
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    std::filesystem::path base = home && home[0] ? home : ".";
    return base / ".local" / "share" / "plimbo";
}

}  // namespace engine
