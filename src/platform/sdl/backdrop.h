#pragma once
// The still back of the world view, drawn once: the leading draws of a frame (the camera's
// background fill, then sprites from the farthest) that are the same as in the previous frame
// are composed into one opaque texture of the screen, and frames after draw that texture with
// one opaque copy instead of drawing them again, until one of them changes. A sky, its colour
// and the mountains behind a running camera stay put on the screen: they cost one copy.
// Drawing straight into the window's pixels, the composed view is read back once and copied
// row by row, which is cheaper than SDL's copy of a texture with alpha into the window.

#include <SDL2/SDL.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/sdl/pixel_blend.h"
#include "platform/sdl/texture_store.h"

namespace engine::sdl {

// One draw of the world view; a fill of `color` over (o, a) when region is null.
struct WorldQuad {
    const Region* region = nullptr;
    Vec2 o{}, a{}, b{};
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    Color color{};
    bool operator==(const WorldQuad& q) const;
};

class Backdrop {
  public:
    // A still prefix shorter than this is drawn as it is: the fill alone costs less than a copy.
    static constexpr size_t kMinQuads = 2;
    // Frames a longer still prefix must hold before the texture is made again to take it in.
    static constexpr int kGrowAfter = 2;

    explicit Backdrop(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~Backdrop();
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

    // Draws the view's leading quads that stand still with one copy (making the texture anew
    // with `draw(0, n)` when they changed) and returns how many of `quads` that covered; the
    // caller draws the rest. `quads[0]` must be an opaque fill of the whole view.
    // With `target`, the copy goes straight into its pixels.
    size_t draw(const std::vector<WorldQuad>& quads, SDL_Rect view, PixelTarget target,
                const std::function<void(size_t from, size_t to)>& draw);
    // Drawn by the texture in the last frame (0: none).
    size_t covered() const { return covered_; }
    int rebuilds() const { return rebuilds_; }

  private:
    bool compose(size_t n, SDL_Rect view, PixelTarget target,
                 const std::function<void(size_t, size_t)>& draw);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    SDL_Rect view_{};
    std::vector<uint32_t> pixels_;  // the composed view in the target's format (or empty)
    uint32_t format_ = 0;
    std::vector<WorldQuad> previous_, cached_;
    int longer_ = 0;
    size_t covered_ = 0;
    int rebuilds_ = 0;
};

}  // namespace engine::sdl
