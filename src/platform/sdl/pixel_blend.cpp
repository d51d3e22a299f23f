#include "platform/sdl/pixel_blend.h"

#include <immintrin.h>

#include <cstring>

namespace engine::sdl {

namespace {
// Eight pixels at a time, the same sums as blendPixel.
using Pixels8 = uint32_t __attribute__((vector_size(32)));

// Four pixels' channels, one to a 16-bit lane: `s * a / 256 + d * (255 - a) / 256`, the source's
// alpha channel mixed as if it were 255.
__attribute__((target("avx2"), always_inline)) inline __m256i mix(__m256i s, __m256i d) {
    const __m256i colour = _mm256_set1_epi64x(0x0000ffffffffffffll);
    const __m256i full = _mm256_set1_epi64x(0x00ff000000000000ll);
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
    const __m256i sa = _mm256_mullo_epi16(_mm256_or_si256(_mm256_and_si256(s, colour), full), a);
    const __m256i dn = _mm256_mullo_epi16(d, _mm256_sub_epi16(_mm256_set1_epi16(255), a));
    return _mm256_add_epi16(_mm256_srli_epi16(sa, 8), _mm256_srli_epi16(dn, 8));
}

// Eight source pixels over eight of the target.
__attribute__((target("avx2"), always_inline)) inline __m256i blend8(__m256i s, __m256i d) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lo = mix(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero));
    const __m256i hi = mix(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero));
    __m256i out = _mm256_packus_epi16(lo, hi);
    const __m256i a = _mm256_srli_epi32(s, 24);
    out = _mm256_blendv_epi8(out, s, _mm256_cmpeq_epi32(a, _mm256_set1_epi32(255)));
    return _mm256_blendv_epi8(out, d, _mm256_cmpeq_epi32(a, zero));
}

// A mask of the first k of eight 32-bit lanes.
__attribute__((target("avx2"), always_inline)) inline __m256i firstLanes(int k) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(k), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
}

// With AVX2 each channel takes a 16-bit lane of its own (a channel times an alpha fits in 16
// bits): one short multiply does sixteen channels where the packed 32-bit sums need two long
// ones for eight, which take several times as long.
__attribute__((target("avx2"))) void blendRow(uint32_t* dst, const uint32_t* src, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), blend8(s, d));
    }
    // The last few in one masked step: no branch per pixel on its alpha to mispredict (a
    // raindrop's stretches are a dozen pixels or so).
    if (i < n) {
        const __m256i mask = firstLanes(n - i);
        const __m256i s = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
        const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), mask);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), mask, blend8(s, d));
    }
}

// The source's pixels made from their alphas as they are read, eight at a time.
__attribute__((target("avx2"))) void blendAlphas(uint32_t* dst, const uint8_t* alpha, uint32_t rgb,
                                                 int n) {
    const __m256i colour = _mm256_set1_epi32(int(rgb & 0xffffffu));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i a8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha + i));
        const __m256i s = _mm256_or_si256(_mm256_slli_epi32(_mm256_cvtepu8_epi32(a8), 24), colour);
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), blend8(s, d));
    }
    if (i < n) {  // as blendRow's last few
        uint8_t last[8] = {};
        std::memcpy(last, alpha + i, size_t(n - i));
        const __m128i a8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(last));
        const __m256i s = _mm256_or_si256(_mm256_slli_epi32(_mm256_cvtepu8_epi32(a8), 24), colour);
        const __m256i mask = firstLanes(n - i);
        const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), mask);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), mask, blend8(s, d));
    }
}

__attribute__((target("default"))) void blendAlphas(uint32_t* dst, const uint8_t* alpha,
                                                    uint32_t rgb, int n) {
    for (int i = 0; i < n; ++i)
        dst[i] = blendPixel(uint32_t(alpha[i]) << 24 | (rgb & 0xffffffu), dst[i]);
}

// Elsewhere the channels go two to a 32-bit lane, eight pixels at a time.
__attribute__((target("default"))) void blendRow(uint32_t* dst, const uint32_t* src, int n) {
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

}  // namespace

// The version for the machine is picked when the game starts (the call is resolved here, where
// both are in sight).
void blendPixels(uint32_t* dst, const uint32_t* src, int n) {
    blendRow(dst, src, n);
}

void blendColour(uint32_t* dst, const uint8_t* alpha, uint32_t rgb, int n) {
    blendAlphas(dst, alpha, rgb, n);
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
