#include "platform/sdl/backdrop.h"

#include <algorithm>

#include "platform/core/log.h"

namespace engine::sdl {

namespace {
bool same(Vec2 p, Vec2 q) {
    return p.x == q.x && p.y == q.y;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
}  // namespace

bool WorldQuad::operator==(const WorldQuad& q) const {
    return region == q.region && same(o, q.o) && same(a, q.a) && same(b, q.b) && u0 == q.u0 &&
           u1 == q.u1 && v0 == q.v0 && v1 == q.v1 && color.r == q.color.r && color.g == q.color.g &&
           color.b == q.color.b && color.a == q.color.a;
}

Backdrop::~Backdrop() {
    if (texture_) SDL_DestroyTexture(texture_);
}

bool Backdrop::compose(size_t n, SDL_Rect view, PixelTarget target,
                       const std::function<void(size_t, size_t)>& draw) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (!texture_ || w != width_ || h != height_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!texture_) {
            log::warn("renderer: no texture to compose the backdrop in (", SDL_GetError(), ")");
            return false;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
        width_ = w, height_ = h;
    }
    if (SDL_SetRenderTarget(renderer_, texture_) != 0) return false;
    SDL_RenderSetClipRect(renderer_, &view);
    draw(0, n);
    pixels_.clear();
    if (target) {
        pixels_.resize(size_t(view.w) * size_t(view.h));
        if (SDL_RenderReadPixels(renderer_, &view, target.format, pixels_.data(), view.w * 4) != 0)
            pixels_.clear();
        format_ = target.format;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, &view);
    ++rebuilds_;
    return true;
}

size_t Backdrop::draw(const std::vector<WorldQuad>& quads, SDL_Rect view, PixelTarget target,
                      const std::function<void(size_t, size_t)>& draw) {
    size_t still = 0;
    while (still < quads.size() && still < previous_.size() && quads[still] == previous_[still])
        ++still;
    previous_ = quads;

    bool valid = texture_ && !cached_.empty() && sameRect(view, view_) &&
                 cached_.size() <= quads.size() &&
                 std::equal(cached_.begin(), cached_.end(), quads.begin()) &&
                 (!target || (!pixels_.empty() && format_ == target.format));
    longer_ = valid && still > cached_.size() ? longer_ + 1 : 0;
    if (!valid || longer_ >= kGrowAfter) {
        longer_ = 0;
        cached_.clear();
        if (still < kMinQuads || !compose(still, view, target, draw)) return covered_ = 0;
        cached_.assign(quads.begin(), quads.begin() + ptrdiff_t(still));
        view_ = view;
    }
    SDL_Rect in;
    const SDL_Rect whole{0, 0, target.width, target.height};
    if (target && SDL_IntersectRect(&view, &whole, &in) && SDL_RectEquals(&in, &view)) {
        SDL_RenderFlush(renderer_);
        for (int y = 0; y < view.h; ++y)
            std::copy_n(pixels_.data() + ptrdiff_t(y) * view.w, view.w,
                        target.pixels + ptrdiff_t(view.y + y) * target.pitch + view.x);
    } else {
        SDL_RenderCopy(renderer_, texture_, &view, &view);
    }
    return covered_ = cached_.size();
}

}  // namespace engine::sdl
