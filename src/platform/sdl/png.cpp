/*
 * Moves an Image's RGBA pixels to and from PNG files with libpng's simplified API, in which one
 * png_image carries the size, the format and, after a failure, the message passed on through why.
 */
#include "platform/sdl/png.h"

#include <png.h>

#include <cstring>

namespace engine::sdl {

bool writePng(const std::filesystem::path& file, const Image& img, std::string* why) {
    png_image pi;
    std::memset(&pi, 0, sizeof pi);
    pi.version = PNG_IMAGE_VERSION;
    pi.width = png_uint_32(img.width);
    pi.height = png_uint_32(img.height);
    pi.format = PNG_FORMAT_RGBA;
    if (img.width <= 0 || img.height <= 0) {
        if (why) *why = "empty image";
        return false;
    }
    // The stride of 0 tells libpng that the rows lie packed, width * 4 bytes apart.
    if (!png_image_write_to_file(&pi, file.string().c_str(), 0, img.pixels.data(), 0, nullptr)) {
        if (why) *why = file.string() + ": " + pi.message;
        return false;
    }
    return true;
}

std::optional<Image> readPng(const std::filesystem::path& file, std::string* why) {
    png_image pi;
    std::memset(&pi, 0, sizeof pi);
    pi.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&pi, file.string().c_str())) {
        if (why) *why = file.string() + ": " + pi.message;
        return std::nullopt;
    }
    // Set between the two read calls, this makes libpng turn grey or palette files too into four
    // bytes a pixel.
    pi.format = PNG_FORMAT_RGBA;
    Image img(int(pi.width), int(pi.height));
    if (!png_image_finish_read(&pi, nullptr, img.pixels.data(), 0, nullptr)) {
        if (why) *why = file.string() + ": " + pi.message;
        png_image_free(&pi);
        return std::nullopt;
    }
    return img;
}

}  // namespace engine::sdl
