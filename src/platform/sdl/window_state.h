#pragma once
// The window's size and fullscreen flag between runs, in a one-line text file:
//     width height fullscreen
// A missing file is a first run; a broken one is reported with its name and ignored.

#include <filesystem>
#include <optional>

namespace engine::sdl {

struct WindowState {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool operator==(const WindowState&) const = default;
};

std::optional<WindowState> loadWindowState(const std::filesystem::path& file);
bool saveWindowState(const std::filesystem::path& file, const WindowState& state);

}  // namespace engine::sdl
