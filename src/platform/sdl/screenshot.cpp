#include "platform/sdl/screenshot.h"

#include "platform/sdl/png.h"

namespace engine::sdl {

std::optional<Image> readTarget(SDL_Renderer* renderer, std::string* why) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
        if (why) *why = std::string("no drawing target: ") + SDL_GetError();
        return std::nullopt;
    }
    SDL_RenderFlush(renderer);
    Image img(w, h);
    // RGBA32 names the byte order in memory, which is Rgba's on any machine.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), w * 4) !=
        0) {
        if (why) *why = std::string("cannot read the frame: ") + SDL_GetError();
        return std::nullopt;
    }
    for (auto& p : img.pixels)
        p.a = 255;  // a window has no transparency
    return img;
}

bool saveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file, std::string* why) {
    auto img = readTarget(renderer, why);
    return img && writePng(file, *img, why);
}

}  // namespace engine::sdl
