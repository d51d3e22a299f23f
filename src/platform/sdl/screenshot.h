#pragma once
// What the renderer has drawn so far this frame, as an image or a PNG file. Call it before
// presenting: after a present the back buffer's content is undefined.

#include <SDL2/SDL.h>

#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdl/image.h"

namespace engine::sdl {

std::optional<Image> readTarget(SDL_Renderer* renderer, std::string* why = nullptr);
bool saveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file,
                    std::string* why = nullptr);

}  // namespace engine::sdl
