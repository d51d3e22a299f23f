#include "platform/sdl/pixel_blend.h"

#include <immintrin.h>

#include <cstring>

namespace engine::sdl {

namespace {
// Eight pixels at a time, the same sums as blendPixel.
using Pixels8 = uint32_t __attribute__((vector_size(32)));

// Channels two to a 32-bit lane, one to each 16-bit half: `s * a / 256 + d * na / 256`, with a
// and na (255 - a) in both halves. A channel times an alpha fits in 16 bits, so one short
// multiply does sixteen channels.
__attribute__((target("avx2"), always_inline)) inline __m256i mix(__m256i s, __m256i d, __m256i a,
                                                                  __m256i na) {
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_mullo_epi16(s, a), 8),
                            _mm256_srli_epi16(_mm256_mullo_epi16(d, na), 8));
}

// Eight source pixels over eight of the target, given by their alphas `a` (one to a 32-bit lane),
// their blue and red `rb` and green and alpha `ga` two to a lane, and `s` as it is where opaque:
// blue and red, then green and alpha, mixed two to a lane with no shuffle of bytes, the source's
// alpha channel mixed as if it were 255. See-through pixels keep the target, opaque ones replace
// it.
__attribute__((target("avx2"), always_inline)) inline __m256i blendParts(__m256i a, __m256i rb,
                                                                         __m256i ga, __m256i s,
                                                                         __m256i d) {
    const __m256i pair = _mm256_set1_epi32(int(kPair));
    const __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    const __m256i na2 = _mm256_sub_epi16(pair, a2);
    const __m256i outRb = mix(rb, _mm256_and_si256(d, pair), a2, na2);
    const __m256i outGa = mix(ga, _mm256_and_si256(_mm256_srli_epi32(d, 8), pair), a2, na2);
    __m256i out = _mm256_or_si256(outRb, _mm256_slli_epi16(outGa, 8));
    out = _mm256_blendv_epi8(out, s, _mm256_cmpeq_epi32(a, _mm256_set1_epi32(255)));
    return _mm256_blendv_epi8(out, d, _mm256_cmpeq_epi32(a, _mm256_setzero_si256()));
}

__attribute__((target("avx2"), always_inline)) inline __m256i blend8(__m256i s, __m256i d) {
    const __m256i pair = _mm256_set1_epi32(int(kPair));
    const __m256i ga = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(s, 8), pair),
                                       _mm256_set1_epi32(0x00ff0000));
    return blendParts(_mm256_srli_epi32(s, 24), _mm256_and_si256(s, pair), ga, s, d);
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

// The source's pixels from their alphas, eight at a time: all but the alpha is the colour's,
// the same in every lane.
__attribute__((target("avx2"))) void blendAlphas(uint32_t* dst, const uint8_t* alpha, uint32_t rgb,
                                                 int n) {
    rgb &= 0xffffffu;
    const __m256i rb = _mm256_set1_epi32(int(rgb & kPair));
    const __m256i ga = _mm256_set1_epi32(int((rgb >> 8 & 0xffu) | 0xff0000u));
    const __m256i opaque = _mm256_set1_epi32(int(0xff000000u | rgb));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m128i a8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(alpha + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            blendParts(_mm256_cvtepu8_epi32(a8), rb, ga, opaque, d));
    }
    if (i < n) {  // as blendRow's last few
        uint8_t last[8] = {};
        std::memcpy(last, alpha + i, size_t(n - i));
        const __m128i a8 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(last));
        const __m256i mask = firstLanes(n - i);
        const __m256i d = _mm256_maskload_epi32(reinterpret_cast<const int*>(dst + i), mask);
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), mask,
                               blendParts(_mm256_cvtepu8_epi32(a8), rb, ga, opaque, d));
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
