#include "platform/sdl/sized_copies.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/core/log.h"

namespace engine::sdl {

namespace {
uint32_t packedTint(SDL_Color c) {
    return uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

// The same products SDL's modulated blits take, done once per copy instead of per frame.
uint32_t tinted(uint32_t p, SDL_Color c) {
    uint32_t a = (p >> 24) * c.a / 255, r = ((p >> 16) & 0xff) * c.r / 255,
             g = ((p >> 8) & 0xff) * c.g / 255, b = (p & 0xff) * c.b / 255;
    return a << 24 | r << 16 | g << 8 | b;
}

using Bytes16 = uint8_t __attribute__((vector_size(16)));
using Shorts16 = uint16_t __attribute__((vector_size(32)));

// A tint's channels laid out as four pixels' bytes are (b, g, r, a), each in a 16-bit lane.
struct TintLanes {
    Shorts16 by{};
    explicit TintLanes(SDL_Color c) {
        static_assert(std::endian::native == std::endian::little, "pixels read as b, g, r, a");
        for (int i = 0; i < 16; i += 4)
            by[i] = c.b, by[i + 1] = c.g, by[i + 2] = c.r, by[i + 3] = c.a;
    }
};

// tinted() of four pixels: each byte times its channel's tint in a 16-bit lane, and the exact
// quotient by 255 of such a product (at most 255 * 255) as (p + 1 + p / 256) / 256. A
// see-through pixel stays see-through, as it does one by one.
void tint4(uint32_t* px, const TintLanes& t) {
    Bytes16 b;
    std::memcpy(&b, px, sizeof b);
    Shorts16 p = __builtin_convertvector(b, Shorts16) * t.by;
    p = (p + 1 + (p >> 8)) >> 8;
    b = __builtin_convertvector(p, Bytes16);
    std::memcpy(px, &b, sizeof b);
}

void applyTint(std::vector<uint32_t>& argb, SDL_Color c) {
    if (packedTint(c) == 0xffffffffu) return;
    const TintLanes by(c);
    uint32_t* px = argb.data();
    const size_t n = argb.size();
    size_t i = 0;
    for (; i + 4 <= n; i += 4)
        tint4(px + i, by);
    for (; i < n; ++i)
        px[i] = tinted(px[i], c);
}

// The copy cut into bands of kBand rows, each band into runs of kBand-pixel cells that are all
// opaque, or not all see-through; cells with nothing in them are left out.
std::vector<CopyRun> runsOf(const std::vector<uint32_t>& argb, int w, int h) {
    constexpr int B = SizedCopies::kBand;
    enum Cell : uint8_t { Empty, Opaque, Mixed };
    std::vector<CopyRun> runs;
    std::vector<Cell> cells;
    for (int y0 = 0; y0 < h; y0 += B) {
        const int bh = std::min(B, h - y0);
        cells.assign(size_t((w + B - 1) / B), Empty);
        for (int y = y0; y < y0 + bh; ++y) {
            const uint32_t* row = argb.data() + ptrdiff_t(y) * w;
            for (size_t c = 0; c < cells.size(); ++c) {
                const int x1 = std::min(w, int(c + 1) * B);
                for (int x = int(c) * B; x < x1; ++x) {
                    const uint32_t a = row[x] >> 24;
                    const Cell seen = a == 0 ? Empty : a == 0xff ? Opaque : Mixed;
                    Cell& cell = cells[c];
                    if (y == y0 && x == int(c) * B)
                        cell = seen;
                    else if (cell != seen)
                        cell = Mixed;
                }
            }
        }
        for (size_t c = 0; c < cells.size();) {
            size_t e = c + 1;
            while (e < cells.size() && cells[e] == cells[c])
                ++e;
            if (cells[c] != Empty) {
                const int x = int(c) * B, x1 = std::min(w, int(e) * B);
                runs.push_back({x, y0, x1 - x, bh, cells[c] == Opaque});
            }
            c = e;
        }
    }
    return runs;
}

// Each row's stretches with something in them (see RowSpan).
void spansOf(const std::vector<uint32_t>& argb, int w, int h, SizedCopy& c) {
    constexpr int kGap = SizedCopies::kGap, kSolid = SizedCopies::kSolid;
    c.spans.clear();
    c.rowSpans.assign(size_t(h) + 1, 0);
    for (int y = 0; y < h; ++y) {
        c.rowSpans[size_t(y)] = uint32_t(c.spans.size());
        const uint32_t* row = argb.data() + ptrdiff_t(y) * w;
        auto alpha = [&](int x) { return row[x] >> 24; };
        // The end of the stretch of pixels from x whose alpha is `a` (0 or 255), eight at a time
        // (the gaps of a sparse copy are most of it, the body of an opaque one all of it).
        auto runOf = [&](int x, uint32_t a) {
            const uint32_t flip = a == 0 ? 0 : ~0u;  // the pixels' bits for all of them to be 0
            while (x + 8 <= w) {
                uint32_t any = 0;
                for (int i = 0; i < 8; ++i)
                    any |= row[x + i] ^ flip;
                if (any >> 24) break;
                x += 8;
            }
            while (x < w && alpha(x) == a)
                ++x;
            return x;
        };
        int x = runOf(0, 0);
        while (x < w) {
            if (int e = runOf(x, 255); e - x >= kSolid) {
                c.spans.push_back({x, e - x, true});
                x = runOf(e, 0);
                continue;
            }
            const int start = x;
            int end = x;  // past the last pixel that shows
            while (x < w) {
                if (alpha(x) == 0) {
                    int g = runOf(x, 0);
                    if (g - x >= kGap || g == w) break;
                    x = g;
                } else if (int e = runOf(x, 255); alpha(x) == 255 && e - x >= kSolid) {
                    break;
                } else {
                    x = end = std::max(x + 1, e);
                }
            }
            c.spans.push_back({start, end - start, false});
            x = runOf(end, 0);
        }
    }
    c.rowSpans[size_t(h)] = uint32_t(c.spans.size());
}

// A sparse copy's pixels laid out whole again from its stretches, for SDL.
std::vector<uint32_t> unpacked(const SizedCopy& c) {
    std::vector<uint32_t> argb(size_t(c.width) * size_t(c.height), 0u);
    for (int y = 0; y < c.height; ++y)
        for (uint32_t i = c.rowSpans[size_t(y)]; i < c.rowSpans[size_t(y) + 1]; ++i) {
            const RowSpan& sp = c.spans[i];
            std::copy_n(c.packed.begin() + ptrdiff_t(sp.at), sp.w,
                        argb.begin() + ptrdiff_t(size_t(y) * size_t(c.width) + size_t(sp.x)));
        }
    return argb;
}

int64_t pixelsOf(const SizedCopy& c) {
    return int64_t(c.argb.size() + c.packed.size() + c.alphas.size() / 4);
}

// The alphas of a copy whose pixels that show are all of one colour (see SizedCopy::alphas).
void keepAlphas(SizedCopy& c) {
    if (c.argb.size() < size_t(SizedCopies::kOneColour)) return;
    uint32_t rgb = 0;
    bool any = false;
    for (uint32_t p : c.argb) {
        if (!(p >> 24)) continue;
        if (any && (p & 0xffffffu) != rgb) return;
        rgb = p & 0xffffffu, any = true;
    }
    if (!any) return;
    c.alphas.resize(c.argb.size());
    std::transform(c.argb.begin(), c.argb.end(), c.alphas.begin(),
                   [](uint32_t p) { return uint8_t(p >> 24); });
    c.colour = rgb;
}

// Where each stretch's pixels lie: in argb as they stand, or, when the stretches hold less than
// half the copy, packed together (and `argb` is not needed to draw the copy).
void packSpans(SizedCopy& c, const std::vector<uint32_t>& argb) {
    size_t shown = 0;
    for (const RowSpan& sp : c.spans)
        shown += size_t(sp.w);
    const bool sparse = shown * 2 < argb.size();
    c.packed.clear();
    if (sparse) c.packed.reserve(shown);
    for (int y = 0; y < c.height; ++y)
        for (uint32_t i = c.rowSpans[size_t(y)]; i < c.rowSpans[size_t(y) + 1]; ++i) {
            RowSpan& sp = c.spans[i];
            const size_t from = size_t(y) * size_t(c.width) + size_t(sp.x);
            if (!sparse) {
                sp.at = uint32_t(from);
                continue;
            }
            sp.at = uint32_t(c.packed.size());
            c.packed.insert(c.packed.end(), argb.begin() + ptrdiff_t(from),
                            argb.begin() + ptrdiff_t(from + size_t(sp.w)));
        }
}

// The widest row's longest opaque stretch, grown up and down while the rows keep at least
// three quarters of it opaque.
SDL_Rect solidOf(const SizedCopy& c) {
    const int h = int(c.rowSpans.size()) - 1;
    auto widest = [&](int y) {
        RowSpan best{0, 0, true};
        for (uint32_t i = c.rowSpans[size_t(y)]; i < c.rowSpans[size_t(y) + 1]; ++i)
            if (c.spans[i].opaque && c.spans[i].w > best.w) best = c.spans[i];
        return best;
    };
    int seed = -1, seedW = 0;
    for (int y = 0; y < h; ++y)
        if (int w = widest(y).w; w > seedW) seed = y, seedW = w;
    if (seed < 0) return {};
    const RowSpan s = widest(seed);
    int x0 = s.x, x1 = s.x + s.w, y0 = seed, y1 = seed + 1;
    auto grow = [&](int y) {
        const RowSpan r = widest(y);
        const int a = std::max(x0, r.x), b = std::min(x1, r.x + r.w);
        if ((b - a) * 4 < seedW * 3) return false;
        x0 = a, x1 = b;
        return true;
    };
    while (y0 > 0 && grow(y0 - 1))
        --y0;
    while (y1 < h && grow(y1))
        ++y1;
    return {x0, y0, x1 - x0, y1 - y0};
}

// A turned picture is copied at its turn rounded to kTurnSteps a circle and its sides to half
// pixels: a sprite that sways (the rain) keeps using a few copies instead of making one every
// frame. Half a degree moves the far corner of a 200-pixel picture by under a pixel.
constexpr int kTurnSteps = 720;
constexpr float kStep = 2 * kPi / float(kTurnSteps);

int steps(float angle) {
    int s = int(std::lround(angle / kStep)) % kTurnSteps;
    return s < 0 ? s + kTurnSteps : s;
}

Vec2 side(int halfPixels, int turn) {
    float len = float(halfPixels) / 2, t = float(turn) * kStep;
    return {len * std::cos(t), len * std::sin(t)};
}

using Floats4 = float __attribute__((vector_size(16)));
using Ints4 = int32_t __attribute__((vector_size(16)));

uint32_t mixTaps(const Region& r, int x0, int y0, float fx, float fy);

// Bilinear sample (nearest for a sharp one) of a picture in its page at texel coordinates (x, y),
// centres at .5; the padding around the picture keeps the edge texels' neighbours in range.
uint32_t sample(const Region& r, float x, float y) {
    if (r.sharp) {
        int sx = std::clamp(int(x), 0, r.width - 1), sy = std::clamp(int(y), 0, r.height - 1);
        return r.pixels[ptrdiff_t(sy) * r.pitch + sx];
    }
    x = std::clamp(x - 0.5f, -0.5f, float(r.width) - 0.5f);
    y = std::clamp(y - 0.5f, -0.5f, float(r.height) - 0.5f);
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - float(x0), fy = y - float(y0);
    return mixTaps(r, x0, y0, fx, fy);
}

// The bilinear mix of the four texels from (x0, y0), fx and fy of the way to the next ones.
uint32_t mixTaps(const Region& r, int x0, int y0, float fx, float fy) {
    const uint32_t* row0 = r.pixels + ptrdiff_t(y0) * r.pitch;
    const uint32_t* row1 = row0 + r.pitch;
    uint32_t p[4] = {row0[x0], row0[x0 + 1], row1[x0], row1[x0 + 1]};
    if ((p[0] | p[1] | p[2] | p[3]) == 0) return 0;
    const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    // The four channels side by side, each summed in the same order as one by one.
    auto channels = [](uint32_t q) {
        return __builtin_convertvector((Ints4{int32_t(q & 0xff), int32_t(q >> 8 & 0xff),
                                              int32_t(q >> 16 & 0xff), int32_t(q >> 24)}),
                                       Floats4);
    };
    Floats4 v = w[0] * channels(p[0]);
    for (int i = 1; i < 4; ++i)
        v += w[i] * channels(p[i]);
    Ints4 c = __builtin_convertvector(v + 0.5f, Ints4);
    c = c < 0 ? 0 : c, c = c > 255 ? 255 : c;
    return uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16 | uint32_t(c[3]) << 24;
}

// sample()'s clamp and floor, lane by lane: for four points (x, y) in the picture's pixels, with
// the half pixel to the centres already taken off, the texel each one's bilinear tap starts at
// and how far past it the point lies.
struct TapsAt {
    Ints4 ix, iy;
    Floats4 fx, fy;
};
TapsAt tapsAt(const Region& r, Floats4 x, Floats4 y) {
    const float hx = float(r.width) - 0.5f, hy = float(r.height) - 0.5f;
    x = x < -0.5f ? -0.5f : x, x = hx < x ? hx : x;
    y = y < -0.5f ? -0.5f : y, y = hy < y ? hy : y;
    Ints4 ix = __builtin_convertvector(x, Ints4), iy = __builtin_convertvector(y, Ints4);
    ix += __builtin_convertvector(ix, Floats4) > x;  // truncated up: one less
    iy += __builtin_convertvector(iy, Floats4) > y;
    return {ix, iy, x - __builtin_convertvector(ix, Floats4),
            y - __builtin_convertvector(iy, Floats4)};
}

using Uints4 = uint32_t __attribute__((vector_size(16)));

// sample() of a filtered picture at four points: where each falls comes four at a time (tapsAt),
// and the four points' texels are mixed side by side, a channel at a time: lane k sums point
// k's four texels in the order mixTaps sums them, so the same bits.
void sample4(const Region& r, Floats4 x, Floats4 y, uint32_t* out) {
    const TapsAt at = tapsAt(r, x - 0.5f, y - 0.5f);
    Uints4 p[4];  // texel i of each point: top left, top right, bottom left, bottom right
    for (int k = 0; k < 4; ++k) {
        const uint32_t* row0 = r.pixels + ptrdiff_t(at.iy[k]) * r.pitch + at.ix[k];
        const uint32_t* row1 = row0 + r.pitch;
        p[0][k] = row0[0], p[1][k] = row0[1], p[2][k] = row1[0], p[3][k] = row1[1];
    }
    const Floats4 fx = at.fx, fy = at.fy;
    const Floats4 w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    Uints4 mixed{};
    for (uint32_t shift = 0; shift < 32; shift += 8) {
        auto channel = [&](int i) {
            return __builtin_convertvector(Ints4(p[i] >> shift & 0xffu), Floats4);
        };
        Floats4 v = w[0] * channel(0);
        for (int i = 1; i < 4; ++i)
            v += w[i] * channel(i);
        Ints4 c = __builtin_convertvector(v + 0.5f, Ints4);
        c = c < 0 ? 0 : c, c = c > 255 ? 255 : c;
        mixed |= Uints4(c) << shift;
    }
    std::memcpy(out, &mixed, sizeof mixed);
}

// Per bilinear tap of a picture, from texel (x0, y0) at (y0 + 1) * (width + 1) + x0 + 1 for x0
// and y0 from -1: whether one of its four texels is not see-through. Read from a few kB, it
// spares reading two rows of the page (far apart in memory) for every pixel of a turned copy.
// With the sums of the taps above and left of each, a box of them is known empty in four reads.
PictureTaps tapsOf(const Region& r) {
    PictureTaps t;
    t.width = r.width + 1, t.height = r.height + 1;
    t.any.resize(size_t(t.width) * size_t(t.height));
    t.sums.assign(size_t(t.width + 1) * size_t(t.height + 1), 0);
    for (int y = -1; y < r.height; ++y) {
        const uint32_t* row0 = r.pixels + ptrdiff_t(y) * r.pitch;
        const uint32_t* row1 = row0 + r.pitch;
        uint8_t* out = t.any.data() + size_t(y + 1) * size_t(t.width) + 1;
        const int32_t* above = t.sums.data() + size_t(y + 1) * size_t(t.width + 1);
        int32_t* sum = t.sums.data() + size_t(y + 2) * size_t(t.width + 1);
        int32_t line = 0;
        for (int x = -1; x < r.width; ++x) {
            out[x] = (row0[x] | row0[x + 1] | row1[x] | row1[x + 1]) != 0;
            line += out[x];
            sum[x + 2] = above[x + 2] + line;
        }
    }
    return t;
}

// A turned copy's pixels mapped into the picture: the pixel centre (px, py) of the target lies at
// s = (px b.y - py b.x) / det along a and t = (a.x py - a.y px) / det along b.
struct Turn {
    Vec2 a, b;
    float det;
    int x0, y0;      // the copy's top-left pixel on the target
    SDL_Color tint;  // baked into the pixels sampled (the others stay see-through)
};

// What a row of a turned copy needs, kept from row to row.
struct TurnRow {
    std::vector<float> s, t;
    std::vector<int32_t> inside, tap;
    std::vector<int32_t> shows;  // the columns to sample
    explicit TurnRow(int w)
        : s(size_t(w) + 8),
          t(size_t(w) + 8),
          inside(size_t(w) + 8),
          tap(size_t(w) + 8),
          shows(size_t(w)) {}
};

// Columns xa..xb of row y of a turned copy into `out` (the row), which is all see-through before.
// The pixels' coordinates in the picture come four at a time with the same sums as one by one
// (so the same bits), and so does the bilinear tap each falls in: only the pixels inside the
// picture whose tap has something in it are sampled, with no branch per pixel to mispredict.
void turnedRow(const Region& r, const PictureTaps& taps, const Turn& tn, int y, int xa, int xb,
               TurnRow& row, uint32_t* out) {
    const bool tint = packedTint(tn.tint) != 0xffffffffu;
    const TintLanes by(tn.tint);
    const float py = float(tn.y0 + y) + 0.5f;
    const float rw = float(r.width), rh = float(r.height);
    for (int x = xa; x < xb; x += 4) {
        const Floats4 px = Floats4{float(tn.x0 + x), float(tn.x0 + x + 1), float(tn.x0 + x + 2),
                                   float(tn.x0 + x + 3)} +
                           0.5f;
        const Floats4 s = (px * tn.b.y - py * tn.b.x) / tn.det,
                      t = (tn.a.x * py - tn.a.y * px) / tn.det;
        std::memcpy(row.s.data() + x, &s, sizeof s);
        std::memcpy(row.t.data() + x, &t, sizeof t);
        const Ints4 inside = (s >= 0) & (s < 1) & (t >= 0) & (t < 1);
        std::memcpy(row.inside.data() + x, &inside, sizeof inside);
        if (r.sharp) continue;
        const TapsAt at = tapsAt(r, s * rw - 0.5f, (1 - t) * rh - 0.5f);
        const Ints4 tap = (at.iy + 1) * taps.width + at.ix + 1;
        std::memcpy(row.tap.data() + x, &tap, sizeof tap);
    }
    int n = 0;
    for (int x = xa; x < xb; ++x) {
        row.shows[size_t(n)] = x;
        const bool in = row.inside[size_t(x)] != 0;
        n += r.sharp ? in : in & (taps.any[size_t(row.tap[size_t(x)])] != 0);
    }
    int i = 0;
    for (; !r.sharp && i + 4 <= n; i += 4) {
        const int32_t* at = row.shows.data() + i;
        Floats4 sx, sy;
        for (int k = 0; k < 4; ++k)
            sx[k] = row.s[size_t(at[k])] * rw, sy[k] = (1 - row.t[size_t(at[k])]) * rh;
        uint32_t p[4];
        sample4(r, sx, sy, p);
        if (tint) tint4(p, by);
        for (int k = 0; k < 4; ++k)
            out[at[k]] = p[k];
    }
    for (; i < n; ++i) {
        const size_t x = size_t(row.shows[size_t(i)]);
        const uint32_t p = sample(r, row.s[x] * rw, (1 - row.t[x]) * rh);
        out[x] = tint && p != 0 ? tinted(p, tn.tint) : p;
    }
}

// Whether the pixels xa..xb, ya..yb of a turned copy may sample anything: the box of the taps
// their corners fall in, a tap wider each way for rounding, holds a tap with something in it.
bool mayShow(const Region& r, const PictureTaps& taps, const Turn& tn, int xa, int ya, int xb,
             int yb) {
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (int px : {xa, xb - 1})
        for (int py : {ya, yb - 1}) {
            const float cx = float(tn.x0 + px) + 0.5f, cy = float(tn.y0 + py) + 0.5f;
            const float s = (cx * tn.b.y - cy * tn.b.x) / tn.det,
                        t = (tn.a.x * cy - tn.a.y * cx) / tn.det;
            const float at[2] = {s * float(r.width) - 0.5f, (1 - t) * float(r.height) - 0.5f};
            for (int i = 0; i < 2; ++i)
                lo[i] = std::min(lo[i], at[i]), hi[i] = std::max(hi[i], at[i]);
        }
    // Taps from -1 up, kept in range as sample() keeps its coordinates.
    auto first = [](float v, int n) { return std::clamp(int(std::floor(v)) - 1, -1, n - 2) + 1; };
    const int i0 = first(lo[0], taps.width), i1 = first(hi[0], taps.width) + 2;
    const int j0 = first(lo[1], taps.height), j1 = first(hi[1], taps.height) + 2;
    auto sum = [&](int i, int j) {
        return taps.sums[size_t(std::min(j, taps.height)) * size_t(taps.width + 1) +
                         size_t(std::min(i, taps.width))];
    };
    return sum(i1, j1) - sum(i0, j1) - sum(i1, j0) + sum(i0, j0) > 0;
}
}  // namespace

SizedCopies::~SizedCopies() {
    clear();
}

void SizedCopies::drop(std::map<Key, Entry>::iterator it) {
    pixels_ -= pixelsOf(it->second.copy);
    if (it->second.copy.texture) SDL_DestroyTexture(it->second.copy.texture);
    copies_.erase(it);
}

void SizedCopies::clear() {
    while (!copies_.empty())
        drop(copies_.begin());
    taps_.clear();
}

const PictureTaps& SizedCopies::tapsFor(const Region& r) {
    auto [it, made] = taps_.try_emplace({r.pixels, r.width, r.height, r.pitch});
    if (made && !r.sharp) it->second = tapsOf(r);
    it->second.lastUsed = frame_;
    return it->second;
}

void SizedCopies::endFrame() {
    ++frame_;
    // The old ones are looked for now and then: a walk over a few hundred copies scattered in
    // memory costs a frame tens of microseconds, and a copy kept a little longer costs nothing.
    if (frame_ % kSweepFrames == 0) {
        for (auto it = copies_.begin(); it != copies_.end();) {
            auto next = std::next(it);
            if (frame_ - it->second.lastUsed > kKeepFrames) drop(it);
            it = next;
        }
        std::erase_if(taps_,
                      [&](const auto& t) { return frame_ - t.second.lastUsed > kKeepFrames; });
    }
    while (pixels_ > kMaxPixels && !copies_.empty())
        drop(std::min_element(copies_.begin(), copies_.end(), [](auto& a, auto& b) {
            return a.second.lastUsed < b.second.lastUsed;
        }));
}

const SizedCopy* SizedCopies::find(const Key& k) {
    auto it = copies_.find(k);
    if (it == copies_.end()) return nullptr;
    it->second.lastUsed = frame_;
    return &it->second.copy;
}

const SizedCopy* SizedCopies::keep(const Key& k, std::vector<uint32_t>& argb, SizedCopy copy,
                                   std::optional<SDL_Color> tint) {
    if (tint) applyTint(argb, *tint);
    spansOf(argb, copy.width, copy.height, copy);
    copy.solid = solidOf(copy);
    packSpans(copy, argb);
    // A sparse copy is drawn from its packed stretches alone; argb stays the caller's to reuse.
    if (copy.packed.empty()) {
        copy.argb = std::move(argb);
        keepAlphas(copy);
    }
    pixels_ += pixelsOf(copy);
    auto& e = copies_[k];
    e = {std::move(copy), frame_};
    return &e.copy;
}

SDL_Texture* SizedCopies::texture(const SizedCopy& c) {
    if (c.texture) return c.texture;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, c.width, c.height);
    if (!t) {
        if (!warned_)
            log::error("renderer: cannot make a ", c.width, "x", c.height,
                       " texture: ", SDL_GetError());
        warned_ = true;
        return nullptr;
    }
    const std::vector<uint32_t> argb = c.argb.empty() ? unpacked(c) : std::vector<uint32_t>{};
    const std::vector<uint32_t>& pixels = c.argb.empty() ? argb : c.argb;
    SDL_UpdateTexture(t, nullptr, pixels.data(), c.width * 4);
    c.runs = runsOf(pixels, c.width, c.height);
    return c.texture = t;
}

const SizedCopy* SizedCopies::upright(const Region& r, int w, int h, bool flipX, bool flipY,
                                      SDL_Color tint) {
    if (!r.pixels || w <= 0 || h <= 0) return nullptr;
    Key k{r.pixels, w, h, 0, 0, 0, 0, flipX, flipY, packedTint(tint)};
    if (auto* c = find(k)) return c;
    std::vector<uint32_t> argb(size_t(w) * size_t(h));
    // SDL's own linear stretch, so that a copy looks as the renderer's stretched draw did.
    SDL_Surface* src =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(r.pixels), r.width, r.height, 32,
                                           r.pitch * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* dst =
        SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
    bool ok = src && dst;
    if (ok && (w != r.width || h != r.height))
        ok = (r.sharp ? SDL_SoftStretch(src, nullptr, dst, nullptr)
                      : SDL_SoftStretchLinear(src, nullptr, dst, nullptr)) == 0;
    else if (ok)
        for (int y = 0; y < h; ++y)
            std::copy_n(r.pixels + ptrdiff_t(y) * r.pitch, w, argb.data() + ptrdiff_t(y) * w);
    if (src) SDL_FreeSurface(src);
    if (dst) SDL_FreeSurface(dst);
    if (!ok) return nullptr;
    if (flipX)
        for (int y = 0; y < h; ++y)
            std::reverse(argb.begin() + ptrdiff_t(y) * w, argb.begin() + ptrdiff_t(y + 1) * w);
    if (flipY)
        for (int y = 0; y < h / 2; ++y)
            std::swap_ranges(argb.begin() + ptrdiff_t(y) * w, argb.begin() + ptrdiff_t(y + 1) * w,
                             argb.begin() + ptrdiff_t(h - 1 - y) * w);
    return keep(k, argb, {.width = w, .height = h}, tint);
}

const SizedCopy* SizedCopies::turned(const Region& r, Vec2 a, Vec2 b, SDL_Color tint) {
    if (!r.pixels) return nullptr;
    const int la = int(std::lround(std::hypot(a.x, a.y) * 2)),
              lb = int(std::lround(std::hypot(b.x, b.y) * 2));
    const int ta = steps(std::atan2(a.y, a.x)), tb = steps(std::atan2(b.y, b.x));
    Key k{r.pixels, 0, 0, la, ta, lb, tb, false, false, packedTint(tint)};
    if (auto* c = find(k)) return c;
    a = side(la, ta), b = side(lb, tb);
    const float det = a.x * b.y - a.y * b.x;
    if (std::fabs(det) < 1e-3f) return nullptr;
    const float xs[] = {0, a.x, b.x, a.x + b.x}, ys[] = {0, a.y, b.y, a.y + b.y};
    const int x0 = int(std::floor(*std::min_element(xs, xs + 4))),
              x1 = int(std::ceil(*std::max_element(xs, xs + 4))),
              y0 = int(std::floor(*std::min_element(ys, ys + 4))),
              y1 = int(std::ceil(*std::max_element(ys, ys + 4)));
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0 || int64_t(w) * h > kMaxPixels / 4) return nullptr;
    const PictureTaps& taps = tapsFor(r);
    // Made in memory kept from copy to copy: a fresh block of this size comes from the system
    // with a page fault a page, and a sparse copy keeps only its packed stretches.
    std::vector<uint32_t>& argb = scratch_;
    argb.assign(size_t(w) * size_t(h), 0u);
    const Turn tn{a, b, det, x0, y0, tint};
    TurnRow row(w);
    // A tile at a time, passing over the tiles that fall in the picture's empty parts.
    constexpr int kTile = 8;
    for (int ya = 0; ya < h; ya += kTile)
        for (int xa = 0; xa < w; xa += kTile) {
            const int xb = std::min(w, xa + kTile), yb = std::min(h, ya + kTile);
            if (!r.sharp && !mayShow(r, taps, tn, xa, ya, xb, yb)) continue;
            for (int y = ya; y < yb; ++y)
                turnedRow(r, taps, tn, y, xa, xb, row, argb.data() + size_t(y) * size_t(w));
        }
    return keep(k, argb, {.width = w, .height = h, .offsetX = x0, .offsetY = y0}, std::nullopt);
}

}  // namespace engine::sdl
