#pragma once
// Drawing copies straight into the software renderer's window surface. SDL's own blit goes
// pixel by pixel through a generic blender and costs a call per run; this does the same sums
// four pixels at a time and skips what is see-through. The results are SDL's to the bit, so a
// frame looks the same whichever way a copy went.

#include <SDL2/SDL.h>

#include <cstdint>

namespace engine::sdl {

// ARGB pixels over the target, with the arithmetic of SDL's pixel-alpha blit: a see-through
// pixel leaves the target, an opaque one replaces it, others mix (each channel
// `s * a / 256 + d * (255 - a) / 256`, truncated).
void blendPixels(uint32_t* dst, const uint32_t* src, int n);

// The pixels of the frame being drawn, when copies can go into them directly: the renderer
// is software, draws to its window (no target texture, no scale, the whole output as its
// viewport) and the surface is 32-bit RGB. Call SDL_RenderFlush before writing, so that what
// SDL still holds lands first.
struct PixelTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0;  // pixels a row
    int width = 0, height = 0;
    uint32_t format = 0;  // SDL's name of the pixel format
    explicit operator bool() const { return pixels != nullptr; }
};
PixelTarget windowPixels(SDL_Renderer* renderer);

}  // namespace engine::sdl
