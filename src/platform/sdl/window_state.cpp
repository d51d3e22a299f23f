/*
 * Reads and writes the window state as one line of three numbers. Loading accepts the line only
 * when it is whole and its size lies within the limits, and saving writes the same form back.
 * Either one logs a failure and tells the caller through its result.
 */
#include "platform/sdl/window_state.h"

#include <fstream>
#include <sstream>
#include <string>

#include "platform/core/log.h"

namespace engine::sdl {

namespace {
// Both limits are themselves allowed.
constexpr int kMinSide = 160, kMaxSide = 16384;
}

std::optional<WindowState> loadWindowState(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    std::istringstream is(line);
    WindowState s;
    int full = 0;
    std::string rest;
    // Reading rest has to fail: "1280 720 1 x" is refused for the extra word. Lines after the
    // first are not looked at.
    if (!(is >> s.width >> s.height >> full) || (is >> rest) || (full != 0 && full != 1)) {
        log::warn("window state ", file.string(),
                  ": expected 'width height fullscreen(0|1)', found '", line,
                  "'; using the default window");
        return std::nullopt;
    }
    if (s.width < kMinSide || s.height < kMinSide || s.width > kMaxSide || s.height > kMaxSide) {
        log::warn("window state ", file.string(), ": size ", s.width, "x", s.height,
                  " is out of range; using the default window");
        return std::nullopt;
    }
    s.fullscreen = full == 1;
    return s;
}

bool saveWindowState(const std::filesystem::path& file, const WindowState& s) {
    std::error_code ec;
    // The error code is not checked: without the folder the file cannot open, and the test of the
    // stream below catches that.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::trunc);
    out << s.width << " " << s.height << " " << (s.fullscreen ? 1 : 0) << "\n";
    if (!out) {
        log::warn("window state ", file.string(), ": cannot be written");
        return false;
    }
    return true;
}

}  // namespace engine::sdl
