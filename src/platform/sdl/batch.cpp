#include "platform/sdl/batch.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {
constexpr int kMaxRepeats = 64;  // a runaway tiling never floods the frame with triangles
constexpr int kBandRows = 32;    // rows of the target drawn together (a few hundred kB)

uint8_t byte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

SDL_Color toSdl(Color c) {
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

int splitRepeats(float a, float b, Span* out, int max) {
    if (a == b) return 0;
    float lo = std::min(a, b), hi = std::max(a, b), len = b - a;
    int n = 0;
    for (float p = lo; p < hi && n < max;) {
        float k = std::floor(p + 1e-5f);
        float q = std::min(hi, k + 1);
        if (q - p > 1e-5f) {
            out[n++] = {(p - a) / len, (q - a) / len, p - k, q - k};
        }
        p = q;
    }
    return n;
}

void Batch::setClip(const SDL_Rect* clip) {
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

void Batch::copy(const SizedCopy& c, SDL_Rect src, SDL_Rect dst) {
    if (clipped_) {
        SDL_Rect in;
        if (!SDL_IntersectRect(&dst, &clip_, &in)) return;
        src.x += in.x - dst.x, src.y += in.y - dst.y;
        src.w = in.w, src.h = in.h;
        dst = in;
    }
    if (dst.w <= 0 || dst.h <= 0) return;
    flush();
    if (target_ && !SDL_GetRenderTarget(renderer_)) return copyDirect(c, src, dst);
    drawHeld();
    SDL_Texture* t = copies_->texture(c);
    if (!t) return;
    // Only the runs of the copy that have something in them, the opaque ones without a blend.
    for (const CopyRun& r : c.runs) {
        SDL_Rect run{r.x, r.y, r.w, r.h}, part;
        if (!SDL_IntersectRect(&run, &src, &part)) continue;
        SDL_Rect to{dst.x + part.x - src.x, dst.y + part.y - src.y, part.w, part.h};
        SDL_SetTextureBlendMode(t, r.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(renderer_, t, &part, &to);
        ++calls_;
    }
}

void Batch::copyDirect(const SizedCopy& c, SDL_Rect src, SDL_Rect dst) {
    const SDL_Rect whole{0, 0, target_.width, target_.height};
    SDL_Rect in;
    if (!SDL_IntersectRect(&dst, &whole, &in)) return;
    src.x += in.x - dst.x, src.y += in.y - dst.y;
    src.w = in.w, src.h = in.h;
    hold(c, src, in);
}

void Batch::beginHiding() {
    drawHeld();
    hiding_ = bool(target_);
}

void Batch::endHiding() {
    drawHeld();
    hiding_ = false;
}

void Batch::hold(const SizedCopy& c, SDL_Rect src, SDL_Rect at) {
    flush();
    held_.push_back({&c, src, at});
    if (!hiding_) drawHeld();
}

void Batch::drawHeld() {
    if (held_.empty()) return;
    SDL_RenderFlush(renderer_);  // what SDL still holds goes under the copies
    // Where each held copy is wholly opaque on the target; small ones hide too little to count.
    constexpr int kMinSolid = 32 * 16;
    solids_.assign(held_.size(), SDL_Rect{});
    int top = target_.height, bottom = 0;
    for (size_t j = 0; j < held_.size(); ++j) {
        const Held& h = held_[j];
        top = std::min(top, h.at.y), bottom = std::max(bottom, h.at.y + h.at.h);
        SDL_Rect r;
        if (!SDL_IntersectRect(&h.copy->solid, &h.src, &r) || r.w * r.h < kMinSolid) continue;
        solids_[j] = {r.x + h.at.x - h.src.x, r.y + h.at.y - h.src.y, r.w, r.h};
    }
    covers_.clear();
    coversAt_.assign(held_.size() + 1, 0);
    for (size_t i = 0; i < held_.size(); ++i) {
        coversAt_[i] = covers_.size();
        for (size_t j = i + 1; j < held_.size(); ++j)
            if (solids_[j].w > 0 && SDL_HasIntersection(&solids_[j], &held_[i].at))
                covers_.push_back(solids_[j]);
        std::sort(covers_.begin() + ptrdiff_t(coversAt_[i]), covers_.end(),
                  [](const SDL_Rect& a, const SDL_Rect& b) { return a.x < b.x; });
    }
    coversAt_[held_.size()] = covers_.size();
    // A band of rows at a time down the target, every copy in its turn: each pixel still sees
    // the copies in the order they came, and the band they go into stays in the cache meanwhile.
    for (int y0 = top; y0 < bottom; y0 += kBandRows)
        for (size_t i = 0; i < held_.size(); ++i) {
            const Held& h = held_[i];
            const int y1 = std::min({y0 + kBandRows, bottom, h.at.y + h.at.h});
            drawRows(h, covers_.data() + coversAt_[i], covers_.data() + coversAt_[i + 1],
                     std::max(y0, h.at.y), y1);
        }
    direct_ += int(held_.size());
    held_.clear();
}

// Rows ty0..ty1 of the target from a held copy, a row at a time. Most covers lie above or below
// a band, so each row looks only at those that reach into it.
void Batch::drawRows(const Held& h, const SDL_Rect* cover, const SDL_Rect* end, int ty0, int ty1) {
    if (ty0 >= ty1) return;
    bandCovers_.clear();
    for (const SDL_Rect* r = cover; r != end; ++r)
        if (r->y < ty1 && r->y + r->h > ty0) bandCovers_.push_back(*r);
    const SDL_Rect* from = bandCovers_.data();
    const SDL_Rect* to = from + bandCovers_.size();
    for (int ty = ty0; ty < ty1; ++ty)
        drawRow(h, from, to, ty);
}

// Row ty of the target from a held copy's stretches, less what the covers (sorted by x) hide.
inline void Batch::drawRow(const Held& h, const SDL_Rect* cover, const SDL_Rect* end, int ty) {
    const SizedCopy& c = *h.copy;
    const int y = h.src.y + ty - h.at.y;
    const uint32_t* pixels = c.spanPixels();
    uint32_t* to = target_.pixels + ptrdiff_t(ty) * target_.pitch + h.at.x - h.src.x;
    for (uint32_t i = c.rowSpans[size_t(y)]; i < c.rowSpans[size_t(y) + 1]; ++i) {
        const RowSpan& sp = c.spans[i];
        auto put = [&](int x0, int x1) {
            if (x0 >= x1) return;
            const uint32_t* from = pixels + sp.at + (x0 - sp.x);
            if (sp.opaque)
                std::copy_n(from, x1 - x0, to + x0);
            else if (!c.alphas.empty())
                blendColour(to + x0, c.alphas.data() + sp.at + (x0 - sp.x), c.colour, x1 - x0);
            else
                blendPixels(to + x0, from, x1 - x0);
        };
        // A row's stretches go left to right: past the columns drawn none is left to draw.
        if (sp.x >= h.src.x + h.src.w) break;
        int x0 = std::max(sp.x, h.src.x);
        const int x1 = std::min(sp.x + sp.w, h.src.x + h.src.w);
        if (x0 >= x1) continue;
        // The covers in the copy's own columns.
        for (const SDL_Rect* r = cover; r != end; ++r) {
            if (ty < r->y || ty >= r->y + r->h) continue;
            const int a = r->x - h.at.x + h.src.x, b = a + r->w;
            if (b <= x0) continue;
            if (a >= x1) break;
            put(x0, a);
            x0 = std::max(x0, b);
        }
        put(x0, x1);
    }
}

// An upright piece: the picture's repeat is copied at the size one repeat is drawn, and each
// piece of the tiling is a window of that copy.
bool Batch::copyUpright(const Region& r, Vec2 o, Vec2 ax, Vec2 ay, float u0, float u1, float v0,
                        float v1, SDL_Color c) {
    constexpr float kMaxSide = 8192;
    const float W = ax.x, H = -ay.y, du = u1 - u0, dv = v1 - v0;  // H > 0: drawn upright
    const float tw = std::fabs(W / du), th = std::fabs(H / dv);
    if (!(tw < kMaxSide && th < kMaxSide)) return false;
    int tileW = int(std::lround(tw)), tileH = int(std::lround(th));
    // A picture drawn once across is copied as wide as its pixel edges lie apart: rounded on
    // its own, its size could come out a pixel short of them and leave a column open beside a
    // neighbour that meets it edge to edge.
    auto edges = [](float a, float b) {
        return int(std::floor(std::max(a, b))) - int(std::floor(std::min(a, b)));
    };
    if (std::fabs(std::fabs(du) - 1) < 1e-4f) tileW = edges(o.x, o.x + W);
    if (std::fabs(std::fabs(dv) - 1) < 1e-4f) tileH = edges(o.y, o.y - H);
    if (tileW <= 0 || tileH <= 0) return true;  // thinner than a pixel: nothing to draw
    const bool flipX = (W < 0) != (du < 0), flipY = (H < 0) != (dv < 0);
    const SizedCopy* tile = copies_->upright(r, tileW, tileH, flipX, flipY, c);
    if (!tile) return false;
    Span su[kMaxRepeats], sv[kMaxRepeats];
    int nu = splitRepeats(u0, u1, su, kMaxRepeats), nv = splitRepeats(v0, v1, sv, kMaxRepeats);
    for (int j = 0; j < nv; ++j) {
        const Span& b = sv[j];
        float ya = o.y - H * b.s0, yb = o.y - H * b.s1;
        int top = int(std::floor(std::min(ya, yb))), bottom = int(std::floor(std::max(ya, yb)));
        float vTop = ya < yb ? b.f0 : b.f1;  // the picture's v at the piece's top edge
        int row = int(std::lround((flipY ? vTop : 1 - vTop) * float(tileH)));
        for (int i = 0; i < nu; ++i) {
            const Span& a = su[i];
            float xa = o.x + W * a.s0, xb = o.x + W * a.s1;
            int left = int(std::floor(std::min(xa, xb))), right = int(std::floor(std::max(xa, xb)));
            float uLeft = xa < xb ? a.f0 : a.f1;
            int col = int(std::lround((flipX ? 1 - uLeft : uLeft) * float(tileW)));
            SDL_Rect dst{left, top, right - left, bottom - top};
            SDL_Rect src{std::clamp(col, 0, std::max(0, tileW - dst.w)),
                         std::clamp(row, 0, std::max(0, tileH - dst.h)), std::min(dst.w, tileW),
                         std::min(dst.h, tileH)};
            // A repeat's size is rounded on its own, so its copy can come a pixel short of the
            // edges it lies between: its last column (row) is drawn again there, else a column
            // of what lies behind shows between two repeats (a dark line through the fog).
            const bool wider = dst.w == src.w + 1, taller = dst.h == src.h + 1;
            dst.w = src.w, dst.h = src.h;
            copy(*tile, src, dst);
            if (wider)
                copy(*tile, {src.x + src.w - 1, src.y, 1, src.h}, {dst.x + dst.w, dst.y, 1, dst.h});
            if (taller)
                copy(*tile, {src.x, src.y + src.h - 1, src.w, 1}, {dst.x, dst.y + dst.h, dst.w, 1});
            if (wider && taller)
                copy(*tile, {src.x + src.w - 1, src.y + src.h - 1, 1, 1},
                     {dst.x + dst.w, dst.y + dst.h, 1, 1});
        }
    }
    return true;
}

// A turned or leaning picture, drawn whole: copied once as it lies on the screen.
bool Batch::copyTurned(const Region& r, Vec2 o, Vec2 ax, Vec2 ay, float u0, float u1, float v0,
                       float v1, SDL_Color c) {
    if (u0 != 0 || u1 != 1 || v0 != 0 || v1 != 1) return false;
    const SizedCopy* p = copies_->turned(r, ax, ay, c);
    if (!p) return false;
    int x = int(std::lround(o.x)) + p->offsetX, y = int(std::lround(o.y)) + p->offsetY;
    copy(*p, {0, 0, p->width, p->height}, {x, y, p->width, p->height});
    return true;
}

void Batch::use(const Region& r) {
    SDL_Texture* t = r.texture || !pages_ || r.page < 0 ? r.texture : pages_->page(r.page);
    if (hasTexture_ && t == texture_) return;
    flush();
    texture_ = t;
    hasTexture_ = true;
}

int Batch::vertex(const Region& r, Vec2 p, float u, float v, SDL_Color c) {
    SDL_Vertex vx;
    vx.position = {p.x, p.y};
    vx.color = c;
    vx.tex_coord = {r.u0 + u * (r.u1 - r.u0), r.v0 + (1 - v) * (r.v1 - r.v0)};
    verts_.push_back(vx);
    return int(verts_.size()) - 1;
}

void Batch::quad(const Region& r, Vec2 o, Vec2 ax, Vec2 ay, float u0, float u1, float v0, float v1,
                 Color color) {
    if (color.a <= 0) return;
    if (copies_ && r.pixels) {
        const bool upright = std::fabs(ax.y) < 1e-3f && std::fabs(ay.x) < 1e-3f;
        if (upright ? copyUpright(r, o, ax, ay, u0, u1, v0, v1, toSdl(color))
                    : copyTurned(r, o, ax, ay, u0, u1, v0, v1, toSdl(color)))
            return;
    }
    Span su[kMaxRepeats], sv[kMaxRepeats];
    int nu = splitRepeats(u0, u1, su, kMaxRepeats), nv = splitRepeats(v0, v1, sv, kMaxRepeats);
    if (nu == 0 || nv == 0) return;
    use(r);
    SDL_Color c = toSdl(color);
    // SDL turns two triangles that make an upright rectangle into a plain copy, which loses a
    // mirror; a mirrored or upside-down piece goes as four triangles round its centre instead.
    const bool flipped = ax.x < 0 || ay.y > 0 || u1 < u0 || v1 < v0;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            auto at = [&](float s, float t) { return o + ax * s + ay * t; };
            const Span &a = su[i], &b = sv[j];
            int p0 = vertex(r, at(a.s0, b.s0), a.f0, b.f0, c);
            int p1 = vertex(r, at(a.s1, b.s0), a.f1, b.f0, c);
            int p2 = vertex(r, at(a.s1, b.s1), a.f1, b.f1, c);
            int p3 = vertex(r, at(a.s0, b.s1), a.f0, b.f1, c);
            if (!flipped) {
                // Top-left first and the bottom-right opposite: the order SDL's rectangle
                // shortcut reads the right way up.
                index_.insert(index_.end(), {p3, p2, p1, p3, p1, p0});
                continue;
            }
            int m = vertex(r, at((a.s0 + a.s1) / 2, (b.s0 + b.s1) / 2), (a.f0 + a.f1) / 2,
                           (b.f0 + b.f1) / 2, c);
            index_.insert(index_.end(), {p0, p1, m, p1, p2, m, p2, p3, m, p3, p0, m});
        }
}

void Batch::rect(const Region& r, Rect px, Color color) {
    quad(r, {px.x, px.y + px.height}, {px.width, 0}, {0, -px.height}, 0, 1, 0, 1, color);
}

void Batch::radial(const Region& r, Rect px, float amount, Color color) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0 || color.a <= 0) return;
    use(r);
    SDL_Color c = toSdl(color);
    float cx = px.x + px.width / 2, cy = px.y + px.height / 2;
    // A point on the rectangle's edge in the direction of angle a (clockwise from the top),
    // with its texture coordinates.
    auto edge = [&](float a) {
        float dx = std::sin(a), dy = -std::cos(a);
        float s = 1 / std::max(std::fabs(dx), std::fabs(dy));
        float ex = dx * s, ey = dy * s;  // on the unit square's border
        Vec2 p{cx + ex * px.width / 2, cy + ey * px.height / 2};
        return vertex(r, p, (ex + 1) / 2, 1 - (ey + 1) / 2, c);
    };
    int centre = vertex(r, {cx, cy}, 0.5f, 0.5f, c);
    const int steps = std::max(2, int(std::ceil(amount * 32)));
    int prev = edge(0);
    for (int i = 1; i <= steps; ++i) {
        int next = edge(2 * kPi * amount * float(i) / float(steps));
        index_.insert(index_.end(), {centre, prev, next});
        prev = next;
    }
}

void Batch::fill(Rect px, Color color) {
    if (color.a <= 0) return;
    flush();
    drawHeld();
    SDL_Color c = toSdl(color);
    // An opaque fill overwrites: no blend, which on the software renderer is a plain memset.
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    int x0 = int(std::lround(px.x)), y0 = int(std::lround(px.y));
    SDL_Rect r{x0, y0, int(std::lround(px.x + px.width)) - x0,
               int(std::lround(px.y + px.height)) - y0};
    SDL_RenderFillRect(renderer_, &r);
    ++calls_;
}

void Batch::flush() {
    if (!index_.empty()) {
        drawHeld();
        SDL_RenderGeometry(renderer_, texture_, verts_.data(), int(verts_.size()), index_.data(),
                           int(index_.size()));
        ++calls_;
    }
    verts_.clear();
    index_.clear();
}

}  // namespace engine::sdl
