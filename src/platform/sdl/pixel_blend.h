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

// blendPixels of pixels all of colour `rgb`, given by their alphas alone: a quarter of the bytes
// to read.
void blendColour(uint32_t* dst, const uint8_t* alpha, uint32_t rgb, int n);

constexpr uint32_t kPair = 0xff00ffu;  // two channels a pixel apart, so one product takes both

// One pixel of blendPixels; the target's alpha mixes as if the source's were 255.
inline uint32_t blendPixel(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t na = 255 - a;
    const uint32_t rb = ((s & kPair) * a >> 8 & kPair) + ((d & kPair) * na >> 8 & kPair);
    const uint32_t ga =
        ((((s >> 8) & 0xffu) | 0xff0000u) * a >> 8 & kPair) + ((d >> 8 & kPair) * na >> 8 & kPair);
    return rb | ga << 8;
}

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
