#pragma once
// Pictures copied at the size (and turn) they are drawn in pixels, with their tint baked in, for
// the software renderer: a sprite is then one plain 1:1 copy instead of a stretch into a
// temporary surface, a per-pixel tint and a blend every frame. A copy is filtered once, when it
// is first drawn at that size; copies not drawn for a while are let go, and a new screen size
// drops them all.

#include <SDL2/SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/core/math.h"
#include "platform/sdl/texture_store.h"

namespace engine::sdl {

// A stretch of a copy's rows that is all opaque or has see-through pixels: opaque stretches
// are drawn without blending (a plain copy), and stretches with nothing in them not at all.
struct CopyRun {
    int x, y, w, h;
    bool opaque;
};

// A stretch of one row of a copy with something in it, for drawing straight into the frame's
// pixels: opaque stretches are plain copies; see-through pixels between the ones that show are
// kept in a blended stretch when the gap is short (a call costs more than a few skipped pixels).
struct RowSpan {
    int x, w;
    bool opaque;
    uint32_t at = 0;  // where the stretch's pixels start in the copy's spanPixels()
};

struct SizedCopy {
    // The copy's pixels, tint baked in, `width` a row; empty when `packed` holds them.
    std::vector<uint32_t> argb{};
    int width = 0, height = 0;
    // Where the copy's top-left pixel goes from the picture's bottom-left corner (turned copies).
    int offsetX = 0, offsetY = 0;
    std::vector<RowSpan> spans{};      // row by row
    std::vector<uint32_t> rowSpans{};  // where each row's spans start in `spans`, and the end
    // A sparse copy's stretches packed one after another (else empty): drawn a few pixels a
    // row, from whole rows each would be a cache line of its own.
    std::vector<uint32_t> packed{};
    const uint32_t* spanPixels() const { return packed.empty() ? argb.data() : packed.data(); }
    // A large copy whose every pixel that shows is of one colour (a fog bank) keeps its alphas
    // too, laid out as argb, and is blended from them: a quarter of the bytes to read.
    std::vector<uint8_t> alphas{};
    uint32_t colour = 0;
    // A rectangle of the copy that is wholly opaque (empty when it has none worth the name):
    // what it hides of the draws before it need not be drawn.
    SDL_Rect solid{};
    // Made the first time SDL has to draw the copy (into a texture target), with the runs SDL
    // draws it by (in bands of kBand rows); none before.
    mutable SDL_Texture* texture = nullptr;
    mutable std::vector<CopyRun> runs{};
};

// Which of a picture's bilinear taps (four texels) have something in them, for turning it.
struct PictureTaps {
    int width = 0, height = 0;  // taps a row (the picture's width and one), rows
    std::vector<uint8_t> any;   // per tap
    std::vector<int32_t> sums;  // of `any` above and left of each, a row and column more
    int64_t lastUsed = 0;
};

class SizedCopies {
  public:
    static constexpr int kBand = 16;  // rows of a band of runs, and columns of a cell in it
    // See-through pixels that end a row's blended stretch: blending a few of them costs less than
    // starting another stretch.
    static constexpr int kGap = 32;
    static constexpr int kSolid = 32;  // opaque pixels that make a stretch of their own
    // Pixels from which a copy of one colour keeps its alphas: smaller ones sit in the cache.
    static constexpr int kOneColour = 64 * 1024;
    // Long enough for a swaying sprite to come back to the turns it had.
    static constexpr int kKeepFrames = 600;
    static constexpr int kSweepFrames = 60;  // how often copies older than that are let go
    // Beyond this many pixels in copies (64 MB) the oldest go first, whatever their age.
    static constexpr int64_t kMaxPixels = int64_t(16) << 20;

    explicit SizedCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SizedCopies();
    SizedCopies(const SizedCopies&) = delete;
    SizedCopies& operator=(const SizedCopies&) = delete;

    // The picture of r (which must have pixels) scaled to width x height, mirrored as asked.
    const SizedCopy* upright(const Region& r, int width, int height, bool flipX, bool flipY,
                             SDL_Color tint);
    // The picture drawn on the parallelogram with sides a (along its width) and b (towards its
    // top), in target pixels with y down, from its bottom-left corner.
    const SizedCopy* turned(const Region& r, Vec2 a, Vec2 b, SDL_Color tint);

    // The copy as a texture (and its runs), made on first use; null (logged) when there is
    // none to be had.
    SDL_Texture* texture(const SizedCopy& c);

    // Lets go of the copies not drawn for kKeepFrames frames (looked for every kSweepFrames).
    void endFrame();
    void clear();
    size_t size() const { return copies_.size(); }
    int64_t pixels() const { return pixels_; }

  private:
    struct Key {
        const uint32_t* picture;
        int width, height;   // upright: the copy's size; turned: 0
        int la, ta, lb, tb;  // turned: the sides' lengths and turns, rounded; upright: 0
        bool flipX, flipY;
        uint32_t tint;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        SizedCopy copy;
        int64_t lastUsed = 0;
    };
    const SizedCopy* find(const Key& k);
    // Tints the pixels (unless they are already) and keeps them as the copy of k.
    const SizedCopy* keep(const Key& k, std::vector<uint32_t>& argb, SizedCopy copy,
                          std::optional<SDL_Color> tint);
    void drop(std::map<Key, Entry>::iterator it);
    // Where a picture's bilinear taps have anything in them (see tapsOf), made once.
    const PictureTaps& tapsFor(const Region& r);

    SDL_Renderer* renderer_;
    std::map<Key, Entry> copies_;
    std::map<std::tuple<const uint32_t*, int, int, int>, PictureTaps> taps_;
    std::vector<uint32_t> scratch_;  // where turned copies are made
    int64_t frame_ = 0, pixels_ = 0;
    bool warned_ = false;
};

}  // namespace engine::sdl
