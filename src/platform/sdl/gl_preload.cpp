#include "platform/sdl/gl_preload.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "platform/sdl/start_trace.h"

namespace engine::sdl {

namespace {
namespace fs = std::filesystem;

bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// Mesa ships one driver under many names (swrast_dri.so, iris_dri.so, ... are the same file),
// so loading any of them loads the one the display will pick.
fs::path mesaDriver(void* libGL) {
    std::string dirs;
    if (const char* d = std::getenv("LIBGL_DRIVERS_PATH"); d && *d) {
        dirs = d;
        dirs = dirs.substr(0, dirs.find(':'));
    } else {
        link_map* map = nullptr;
        if (dlinfo(libGL, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return {};
        std::error_code ec;
        dirs = (fs::canonical(map->l_name, ec).parent_path() / "dri").string();
    }
    fs::path driver = fs::path(dirs) / "swrast_dri.so";
    std::error_code ec;
    return fs::exists(driver, ec) ? driver : fs::path{};
}
}  // namespace

void preloadGlDriver() {
    // No GL will be made: a display-less or chosen-software start, or another video driver.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) return;
    if (const char* d = std::getenv("SDL_VIDEODRIVER"); d && std::string_view(d) != "x11") return;
    if (const char* r = std::getenv("SDL_RENDER_DRIVER"); r && std::string_view(r) == "software")
        return;
    // SDL loads another GL library, or NVIDIA's own driver will answer instead of Mesa's.
    if (set("SDL_OPENGL_LIBRARY") || set("SDL_VIDEO_GL_DRIVER")) return;
    std::error_code ec;
    if (fs::exists("/proc/driver/nvidia", ec)) return;
    std::thread([] {
        // As SDL and Mesa open them, so that theirs are the same loaded objects.
        void* gl = dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
        if (!gl) return;
        if (fs::path driver = mesaDriver(gl); !driver.empty())
            dlopen(driver.c_str(), RTLD_NOW | RTLD_GLOBAL);
        traceStart("GL driver loaded");
    }).detach();
}

}  // namespace engine::sdl
