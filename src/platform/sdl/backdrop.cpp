/*
 * Finds the quads that stand still between frames, composes them into one opaque picture and puts
 * that picture down in a single step. Each frame enters through draw, which compares the new list
 * with the previous one, checks whether the cached picture still holds, and recomposes it if not,
 * in memory when possible and otherwise through a render-target texture. The cached quads and
 * their list positions decide validity, while covers_ tells both the composing callback and the
 * caller which quads are taken care of.
 */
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

// A box round every pixel a quad can touch (filtering and rounding take a pixel more).
struct Box {
    float x0, y0, x1, y1;
    // Boxes that only share an edge do not meet: one ending at x 11 and one starting at 11 are
    // apart.
    bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Read back from an opaque view, every pixel is drawn as it stands, whatever its alpha byte.
SizedCopy opaqueCopy(std::vector<uint32_t> argb, int w, int h) {
    SizedCopy c{.argb = std::move(argb), .width = w, .height = h};
    // One span per row, plus a closing entry so that row y always runs from rowSpans[y] to
    // rowSpans[y + 1]. With w 640, row 2 starts at pixel 1280.
    c.rowSpans.resize(size_t(h) + 1);
    for (size_t y = 0; y <= size_t(h); ++y) {
        c.rowSpans[y] = uint32_t(y);
        if (y < size_t(h)) c.spans.push_back({0, w, true, uint32_t(y * size_t(w))});
    }
    c.solid = {0, 0, w, h};
    return c;
}

Box boxOf(const WorldQuad& q) {
    if (!q.region) return {q.o.x - 1, q.o.y - 1, q.o.x + q.a.x + 1, q.o.y + q.a.y + 1};
    // A picture may be turned or mirrored, so the extremes of all four corners are taken; a fill
    // simply spans from o to o + a.
    const float xs[] = {q.o.x, q.o.x + q.a.x, q.o.x + q.b.x, q.o.x + q.a.x + q.b.x};
    const float ys[] = {q.o.y, q.o.y + q.a.y, q.o.y + q.b.y, q.o.y + q.a.y + q.b.y};
    return {*std::min_element(xs, xs + 4) - 1, *std::min_element(ys, ys + 4) - 1,
            *std::max_element(xs, xs + 4) + 1, *std::max_element(ys, ys + 4) + 1};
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

// Straight into memory in the window's format, by the batch's own copies, when the view starts
// at the window's corner: no texture target for SDL to blit into with its slower blends, no
// textures of the copies, no read back. The background fill is made here.
bool Backdrop::composeDirect(const std::vector<WorldQuad>& quads, SDL_Rect view, PixelTarget target,
                             Batch& batch, const DrawSome& draw) {
    std::vector<char> which = covers_;
    // The first quad is the background fill, already laid down by filling argb.
    which[0] = 0;
    for (size_t i = 1; i < quads.size(); ++i)
        if (which[i] && !quads[i].region) return false;  // a fill of its own: SDL's to make
    SDL_PixelFormat* format = SDL_AllocFormat(target.format);
    if (!format) return false;
    const SDL_Color c = toSdl(quads[0].color);
    const uint32_t background = SDL_MapRGBA(format, c.r, c.g, c.b, c.a);
    SDL_FreeFormat(format);
    std::vector<uint32_t> argb(size_t(view.w) * size_t(view.h), background);
    const PixelTarget window = batch.target();
    // Copies still held belong to the window, so they are drawn before the target changes.
    // Likewise the second endHiding must put the new copies into argb before the window comes back
    // and argb is moved away.
    batch.endHiding();
    batch.setTarget({argb.data(), view.w, view.w, view.h, target.format});
    batch.beginHiding();
    const int calls = batch.drawCalls();
    draw(which);
    batch.endHiding();
    batch.setTarget(window);
    batch.beginHiding();
    // A picture with no copy went to SDL, into the window: the SDL way then, which covers it.
    if (batch.drawCalls() != calls) return false;
    pixels_ = opaqueCopy(std::move(argb), view.w, view.h);
    format_ = target.format;
    direct_ = true;
    ++rebuilds_;
    return true;
}

bool Backdrop::compose(SDL_Rect view, PixelTarget target, const DrawSome& draw) {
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
    draw(covers_);
    pixels_ = {};
    if (target) {
        std::vector<uint32_t> argb(size_t(view.w) * size_t(view.h));
        if (SDL_RenderReadPixels(renderer_, &view, target.format, argb.data(), view.w * 4) == 0)
            pixels_ = opaqueCopy(std::move(argb), view.w, view.h);
        format_ = target.format;
    }
    // The pixels had to be read while the texture was still the render target.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, &view);
    direct_ = false;
    ++rebuilds_;
    return true;
}

// Returns, in ascending order, the quads equal to the one at the same index last frame and clear
// of every earlier changing one. An unchanged quad that overlaps a changing one counts as changing
// too: the caller will draw it later, so anything above it must also wait. If cloud 1 moves over
// hill 2, a still tree 3 on that hill is left out. The scan ends once more than kMaxChanging have
// been found.
std::vector<size_t> Backdrop::stillSet(const std::vector<WorldQuad>& quads) const {
    std::vector<size_t> still;
    std::vector<Box> changing;
    for (size_t i = 0; i < quads.size() && changing.size() <= kMaxChanging; ++i) {
        const Box b = boxOf(quads[i]);
        const bool same = i < previous_.size() && quads[i] == previous_[i];
        if (same && std::none_of(changing.begin(), changing.end(),
                                 [&](const Box& c) { return c.meets(b); }))
            still.push_back(i);
        else
            changing.push_back(b);
    }
    return still;
}

// The cached quads are all in this frame where they were, and nothing drawn before one of them
// that the texture leaves out lies under it.
bool Backdrop::holds(const std::vector<WorldQuad>& quads) const {
    if (cachedAt_.empty() || cachedAt_.back() >= quads.size()) return false;
    for (size_t k = 0; k < cachedAt_.size(); ++k) {
        const size_t j = cachedAt_[k];
        if (!(quads[j] == cached_[k])) return false;
        const Box b = boxOf(quads[j]);
        // Walks the earlier quads, skipping those in the cache. With cachedAt_ {0, 2}, checking
        // quad 2 skips quad 0 and tests quad 1, which would be hidden wrongly if it lay beneath.
        for (size_t i = 0, next = 0; i < j; ++i) {
            if (next < k && cachedAt_[next] == i) {
                ++next;
                continue;
            }
            if (boxOf(quads[i]).meets(b)) return false;
        }
    }
    return true;
}

const std::vector<char>& Backdrop::draw(const std::vector<WorldQuad>& quads, SDL_Rect view,
                                        Batch& batch, const DrawSome& draw) {
    const PixelTarget target = batch.target();
    const std::vector<size_t> still = stillSet(quads);
    // Only after stillSet, which compares against the old list.
    previous_ = quads;

    const SDL_Rect whole{0, 0, target.width, target.height};
    SDL_Rect in;
    const bool into = target && SDL_IntersectRect(&view, &whole, &in) && SDL_RectEquals(&in, &view);
    // Drawing into the target needs pixels_ in its format; the texture path needs a texture that
    // compose filled, as composeDirect leaves it stale.
    const bool valid = sameRect(view, view_) && holds(quads) &&
                       (into ? !pixels_.argb.empty() && format_ == target.format
                             : texture_ && !direct_ && (!target || !pixels_.argb.empty()));
    // Counts consecutive frames in which more quads stand still than are cached. The second one in
    // a row triggers a rebuild, so a brief pause does not cost one; an invalid cache is rebuilt at
    // once.
    longer_ = valid && still.size() > cachedAt_.size() ? longer_ + 1 : 0;
    if (!valid || longer_ >= kGrowAfter) {
        longer_ = 0;
        cachedAt_.clear();
        cached_.clear();
        covers_.assign(quads.size(), 0);
        // Without the opaque fill at index 0 the picture would have no base. All zeros tells the
        // caller to draw everything itself.
        if (still.size() < kMinQuads || still.front() != 0) return covers_;
        for (size_t i : still)
            covers_[i] = 1;
        const bool atCorner = into && view.x == 0 && view.y == 0;
        if (!(atCorner && composeDirect(quads, view, target, batch, draw)) &&
            !compose(view, target, draw)) {
            // Nothing was composed, so the marks are withdrawn; with cachedAt_ empty the next
            // frame starts afresh.
            covers_.assign(quads.size(), 0);
            return covers_;
        }
        cachedAt_ = still;
        for (size_t i : still)
            cached_.push_back(quads[i]);
        view_ = view;
    }
    covers_.assign(quads.size(), 0);
    for (size_t i : cachedAt_)
        covers_[i] = 1;
    if (into) {
        // The batch keeps a pointer to pixels_, which must stay unchanged until the held copies
        // are drawn.
        batch.hold(pixels_, {0, 0, view.w, view.h}, view);
    } else {
        SDL_RenderCopy(renderer_, texture_, &view, &view);
    }
    return covers_;
}

}  // namespace engine::sdl
