#pragma once
// The still back of the world view, drawn once: the draws of a frame (the camera's background
// fill, then sprites from the farthest) that are the same as in the previous frame, and that
// no earlier changing draw overlaps, are composed into one opaque texture of the screen; frames
// after draw that texture with one copy instead of drawing them again, until one of them
// changes. Drawing such a draw first changes no pixel, since nothing drawn before it lies under
// it. A sky, its colour, the hills below drifting clouds and the mountains behind a running
// camera stay put on the screen: they cost one copy.
// Drawing straight into the window's pixels, the view is composed in memory by the same copies
// (or, off the window's corner, read back from the texture once) and drawn as an opaque copy
// held with the world's others, so that it leaves out what they cover.

#include <SDL2/SDL.h>

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/sdl/batch.h"
#include "platform/sdl/pixel_blend.h"
#include "platform/sdl/sized_copies.h"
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
    // Frames a larger still set must hold before the texture is made again to take it in.
    static constexpr int kGrowAfter = 2;
    // Changing draws after which the rest of the frame is not looked at for still ones.
    static constexpr size_t kMaxChanging = 4;

    explicit Backdrop(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~Backdrop();
    Backdrop(const Backdrop&) = delete;
    Backdrop& operator=(const Backdrop&) = delete;

    // Draws with one copy the view's quads that stand still (making the texture anew with
    // `draw(which)` when they changed) and returns which of `quads` that covered; the caller
    // draws the others, in order. `quads[0]` must be an opaque fill of the whole view.
    // With a target on `batch`, the copy goes straight into its pixels, held by the batch.
    using DrawSome = std::function<void(const std::vector<char>& which)>;
    const std::vector<char>& draw(const std::vector<WorldQuad>& quads, SDL_Rect view, Batch& batch,
                                  const DrawSome& draw);
    // Draws the texture covered in the last frame (0: none).
    size_t covered() const { return cachedAt_.size(); }
    int rebuilds() const { return rebuilds_; }

  private:
    std::vector<size_t> stillSet(const std::vector<WorldQuad>& quads) const;
    bool holds(const std::vector<WorldQuad>& quads) const;
    bool compose(SDL_Rect view, PixelTarget target, const DrawSome& draw);
    bool composeDirect(const std::vector<WorldQuad>& quads, SDL_Rect view, PixelTarget target,
                       Batch& batch, const DrawSome& draw);

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    SDL_Rect view_{};
    SizedCopy pixels_;  // the composed view in the target's format (or none)
    uint32_t format_ = 0;
    bool direct_ = false;  // pixels_ alone hold the composed view (texture_ does not)
    std::vector<WorldQuad> previous_, cached_;
    std::vector<size_t> cachedAt_;  // where each cached quad stands in the frame's list
    std::vector<char> covers_;      // per quad of the frame: drawn by the texture
    int longer_ = 0;
    int rebuilds_ = 0;
};

}  // namespace engine::sdl
