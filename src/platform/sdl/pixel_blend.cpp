#include "platform/sdl/pixel_blend.h"

#include <cstring>

namespace engine::sdl {

namespace {
// Eight pixels at a time, the same sums as blendPixel; the compiler picks the widest registers the
// machine has (a clone per instruction set, chosen when the game starts).
using Pixels8 = uint32_t __attribute__((vector_size(32)));
}  // namespace

__attribute__((target_clones("avx2", "default"))) void blendPixels(uint32_t* dst,
                                                                   const uint32_t* src, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        Pixels8 s, d;
        std::memcpy(&s, src + i, sizeof s);
        std::memcpy(&d, dst + i, sizeof d);
        const Pixels8 a = s >> 24, na = 255 - a;
        const Pixels8 rb = ((s & kPair) * a >> 8 & kPair) + ((d & kPair) * na >> 8 & kPair);
        const Pixels8 ga = ((((s >> 8) & 0xffu) | 0xff0000u) * a >> 8 & kPair) +
                           ((d >> 8 & kPair) * na >> 8 & kPair);
        Pixels8 out = rb | ga << 8;
        out = a == 255 ? s : out;
        out = a == 0 ? d : out;
        std::memcpy(dst + i, &out, sizeof out);
    }
    for (; i < n; ++i)
        dst[i] = blendPixel(src[i], dst[i]);
}

PixelTarget windowPixels(SDL_Renderer* renderer) {
    if (SDL_GetRenderTarget(renderer)) return {};
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !(info.flags & SDL_RENDERER_SOFTWARE))
        return {};
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    if (!window) return {};
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return {};
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer, &sx, &sy);
    SDL_Rect view{};
    SDL_RenderGetViewport(renderer, &view);
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer, &lw, &lh);
    if (sx != 1 || sy != 1 || lw != 0 || lh != 0 || view.x != 0 || view.y != 0 || view.w != w ||
        view.h != h)
        return {};
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || s->w != w || s->h != h || !s->pixels || s->pitch % 4 != 0) return {};
    const Uint32 f = s->format->format;
    if (f != SDL_PIXELFORMAT_RGB888 && f != SDL_PIXELFORMAT_ARGB8888) return {};
    if (SDL_MUSTLOCK(s)) return {};
    return {static_cast<uint32_t*>(s->pixels), s->pitch / 4, w, h, f};
}

}  // namespace engine::sdl
