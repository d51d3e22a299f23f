#pragma once
// PNG files through libpng, for screenshots and for looking at the painted art.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdl/image.h"

namespace engine::sdl {

// Writes RGBA pixels; on failure returns false and sets *why.
bool writePng(const std::filesystem::path& file, const Image& image, std::string* why = nullptr);
std::optional<Image> readPng(const std::filesystem::path& file, std::string* why = nullptr);

}  // namespace engine::sdl
