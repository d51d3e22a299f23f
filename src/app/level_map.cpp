/*
 * Records where the platforms and gaps of a level lay during a run and paints them, with the run's
 * path, into one PNG. Each call of record counts as one frame: it opens a new Placement when a
 * platform or gap has a new x, and keeps the open ones up to date with what was met, taken or
 * destroyed. write reads the finished list together with the Autoplayer's path, jumps and deaths,
 * and draws from back to front on a Canvas. A platform that is moved ahead again and again thus
 * appears at each place it has been.
 */
#include "app/level_map.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "app/autoplay.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/sdl/png.h"
#include "runner/RunnerCore.h"

namespace app {
using engine::Box2;
using engine::GameObject;
using engine::Vec2;

namespace {
constexpr float kScale = 10;              // pixels a world unit
// The 18 units between them make a track 180 pixels high.
constexpr float kTop = 4, kBottom = -14;  // world y shown
constexpr float kBase = -10.4f;           // the base ground's top
constexpr int kRowHeight = 14, kAxisHeight = 24;
// Also the limit on platform rows, since the glyphs have only the letters A to E to name them.
constexpr int kColors = 5;

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};
// t runs from 0 (all a) to 1 (all b). The difference is taken as an int, so a channel may also
// fall: 150 and 215 at 0.5 give 182.5, rounded to 183.
Rgb mix(Rgb a, Rgb b, float t) {
    auto m = [t](uint8_t x, uint8_t y) { return uint8_t(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}
const Rgb kSkyTop{150, 205, 245}, kSkyLow{215, 238, 250}, kPit{40, 40, 70}, kStatic{150, 150, 150};
const Rgb kPlatformColor[kColors] = {
    {90, 180, 70}, {190, 170, 60}, {60, 170, 160}, {170, 110, 60}, {230, 140, 60}};
const Rgb kObst1{20, 110, 40}, kObst3{150, 60, 170}, kObst2{220, 30, 30}, kRoof{200, 90, 60},
    kLowerRoof{130, 90, 200}, kCoin{250, 200, 30}, kTaken{170, 160, 120}, kStar{255, 230, 0},
    kGun{90, 90, 100}, kHeart{240, 90, 150}, kHome{230, 40, 40}, kPath{20, 20, 20},
    kJump{230, 30, 30}, kInk{30, 30, 30}, kWhite{255, 255, 255};

// Digits, '-' and the platform letters in 3 x 5 cells, a row of bits each.
const std::array<std::array<uint8_t, 5>, 16> kGlyphs = {{
    {7, 5, 5, 5, 7},
    {2, 6, 2, 2, 7},
    {7, 1, 7, 4, 7},
    {7, 1, 7, 1, 7},
    {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7},
    {7, 4, 7, 5, 7},
    {7, 1, 1, 1, 1},
    {7, 5, 7, 5, 7},
    {7, 5, 7, 1, 7},
    {0, 0, 7, 0, 0},
    {2, 5, 7, 5, 5},
    {6, 5, 6, 5, 6},
    {7, 4, 4, 4, 7},
    {6, 5, 5, 5, 6},
    {7, 4, 6, 4, 7},
}};

// A picture in memory, stored row by row from the top. Drawing outside it is dropped, so callers
// pass coordinates without clipping them first.
class Canvas {
  public:
    Canvas(int w, int h, Rgb fill) : w_(w), h_(h), px_(size_t(w) * size_t(h), fill) {}
    int w() const { return w_; }
    int h() const { return h_; }
    void set(int x, int y, Rgb c) {
        if (x >= 0 && y >= 0 && x < w_ && y < h_) px_[size_t(y) * size_t(w_) + size_t(x)] = c;
    }
    // Both corners are included, so equal corners paint one pixel and reversed ones nothing. The
    // loops are clipped first, so a huge box costs no more than its visible part.
    void fill(int x0, int y0, int x1, int y1, Rgb c) {
        for (int y = std::max(0, y0); y <= std::min(h_ - 1, y1); ++y)
            for (int x = std::max(0, x0); x <= std::min(w_ - 1, x1); ++x)
                set(x, y, c);
    }
    void frame(int x0, int y0, int x1, int y1, Rgb c) {
        fill(x0, y0, x1, y0, c);
        fill(x0, y1, x1, y1, c);
        fill(x0, y0, x0, y1, c);
        fill(x1, y0, x1, y1, c);
    }
    // Bresenham's line for any direction, with dy kept negative so that one error term serves both
    // axes. From (0,0) to (3,1) it sets (0,0), (1,0), (2,1) and (3,1).
    void line(int x0, int y0, int x1, int y1, Rgb c) {
        int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1,
            sy = y0 < y1 ? 1 : -1;
        for (int err = dx + dy;;) {
            set(x0, y0, c);
            if (x0 == x1 && y0 == y1) break;
            // Taken once before either step, because both tests must see the error as it was at
            // this pixel.
            int e2 = 2 * err;
            if (e2 >= dy) err += dy, x0 += sx;
            if (e2 <= dx) err += dx, y0 += sy;
        }
    }
    void text(int x, int y, const std::string& s, Rgb c, int k = 2) {
        for (char ch : s) {
            // Digits are glyphs 0 to 9, '-' is 10 and A to E are 11 to 15. Any other character
            // draws nothing but still takes up its width.
            int g = ch >= '0' && ch <= '9'   ? ch - '0'
                    : ch == '-'              ? 10
                    : ch >= 'A' && ch <= 'E' ? 11 + ch - 'A'
                                             : -1;
            // The highest of the three bits is the left cell. Each set bit becomes a square of k
            // pixels, and a fourth, empty column parts the characters: 8 pixels each for k = 2.
            if (g >= 0)
                for (int row = 0; row < 5; ++row)
                    for (int col = 0; col < 3; ++col)
                        if (kGlyphs[size_t(g)][size_t(row)] & (4 >> col))
                            fill(x + col * k, y + row * k, x + col * k + k - 1, y + row * k + k - 1,
                                 c);
            x += 4 * k;
        }
    }
    void save(const std::string& file) const {
        engine::sdl::Image img(w_, h_);
        for (size_t i = 0; i < px_.size(); ++i)
            img.pixels[i] = {px_[i].r, px_[i].g, px_[i].b, 255};
        std::string why;
        if (!engine::sdl::writePng(file, img, &why)) throw std::runtime_error(file + ": " + why);
    }

  private:
    int w_, h_;
    std::vector<Rgb> px_;
};

// The order decides. A trigger is a coin whatever its tag says, and the exact obstacle tags come
// before the prefix test, which takes the rest, such as "obst7". What no test knows is ground, and
// ground is what decides whether a placement was met.
LevelMap::Kind kindOf(const GameObject& o, const engine::BoxCollider& c) {
    using K = LevelMap::Kind;
    const std::string& t = o.tag();
    if (c.isTrigger) return K::Coin;
    if (t == "obst1") return K::Obst1;
    if (t == "obst2") return K::Obst2;
    if (t.rfind("obst", 0) == 0) return K::Obst3;
    if (t == "roof") return K::Roof;
    if (t == "lower_roof") return K::LowerRoof;
    if (t == "home") return K::Home;
    if (t == "star") return K::Star;
    if (t == "gun") return K::Gun;
    if (t == "heart") return K::Heart;
    return K::Ground;
}

runner::RunnerCore* runnerOf(engine::Engine& e) {
    GameObject* c = e.find("character");
    return c ? c->get<runner::RunnerCore>() : nullptr;
}

// A gap is drawn as a fixed mark, 4 units wide and from -13 to -10.7 in height; only x comes from
// the object.
Box2 gapMark(const GameObject& g) {
    float x = g.transform().position().x;
    return {{x - 2, kBase - 2.6f}, {x + 2, kBase - 0.3f}};
}
}  // namespace

void LevelMap::snapshot(Placement& p, GameObject& root) const {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skips the whole branch, as the children are not pushed yet. An object without a collider
        // is different: its children are still visited.
        if (!o->activeInHierarchy()) continue;
        for (auto* k : o->children())
            stack.push_back(k);
        auto* c = o->get<engine::BoxCollider>();
        if (!c) continue;
        Item it{c->bounds(), kindOf(*o, *c), false, o, {}};
        it.reach = reachOf(e_, *o, it.box);
        p.items.push_back(it);
    }
}

// Called while a placement is open. Once an item is gone it stays so, even if its object comes
// back to life, because the picture shows what happened during the run.
void LevelMap::update(Placement& p) const {
    for (Item& it : p.items) {
        if (it.kind == Kind::Ground || it.kind == Kind::Gap || !it.object) continue;
        auto* c = it.object->get<engine::BoxCollider>();
        it.gone = it.gone || !it.object->activeInHierarchy() || (c && !c->enabled());
    }
    // Only a run in play can meet ground. The test looks at x alone, edges included, so a platform
    // the runner merely jumps over counts as met too.
    if (!haveRunner_) return;
    for (const Item& it : p.items)
        if (it.kind == Kind::Ground && runnerX_ >= it.box.min.x && runnerX_ <= it.box.max.x)
            p.met = true;
}

// Compares x exactly, as a platform at rest keeps the same float. If one lies at 30 up to frame
// 200 and at 90 in frame 201, the first placement ends at 200 and the second starts at 201. open
// is an index and not a pointer, since push_back may move the placements.
void LevelMap::follow(int& open, float x, Placement fresh) {
    if (open >= 0 && placements_[size_t(open)].x == x) return;
    if (open >= 0) placements_[size_t(open)].to = frame_ - 1;
    fresh.x = x;
    fresh.from = fresh.to = frame_;
    placements_.push_back(std::move(fresh));
    open = int(placements_.size()) - 1;
}

void LevelMap::record() {
    ++frame_;
    runner::RunnerCore* r = runnerOf(e_);
    if (!r || r->platforms.empty()) return;
    // Done once, on the first frame in which the runner has platforms.
    if (fixed_ < 0) {
        // Everything at the scene's root that is not a track piece or the runner: the start
        // and run-up ground, power-ups, the goal, obstacle groups of their own.
        Placement fixed;
        for (const auto& o : e_.objects()) {
            GameObject* g = o.get();
            if (g->parent() || g == &r->gameObject() || g->name() == "UI Root") continue;
            if (std::find(r->platforms.begin(), r->platforms.end(), g) != r->platforms.end() ||
                std::find(r->gaps.begin(), r->gaps.end(), g) != r->gaps.end())
                continue;
            snapshot(fixed, *g);
        }
        fixed.from = frame_;
        placements_.push_back(std::move(fixed));
        fixed_ = int(placements_.size()) - 1;
        // -1 means nothing is open yet, so the loops below open a placement for each platform and
        // gap in this same frame.
        open_.assign(r->platforms.size(), -1);
        openGap_.assign(r->gaps.size(), -1);
        platformRows_ = int(std::min(r->platforms.size(), size_t(kColors)));
    }
    if (GameObject* cam = e_.find("Main Camera")) camera_.push_back(cam->transform().position().x);
    // Both values must be fresh before update reads them further down.
    haveRunner_ = r->gamestate == runner::RunnerCore::PLAY;
    runnerX_ = r->transform().position().x;
    for (size_t i = 0; i < r->platforms.size(); ++i) {
        int before = open_[i];
        Placement p{int(i), -1, 0, 0, 0, false, {}};
        follow(open_[i], r->platforms[i]->transform().position().x, std::move(p));
        // A changed index means follow has just opened a placement. Only then are the colliders
        // gathered, so the walk through the children is not repeated each frame.
        if (open_[i] != before) snapshot(placements_[size_t(open_[i])], *r->platforms[i]);
    }
    for (size_t g = 0; g < r->gaps.size(); ++g) {
        GameObject* gap = r->gaps[g];
        // Made each frame with its mark already inside, and dropped by follow while the gap stays
        // put.
        Placement p{kGap, int(g), 0, 0, 0, true, {{gapMark(*gap), Kind::Gap, false, gap, {}}}};
        follow(openGap_[g], gap->transform().position().x, std::move(p));
    }
    // Only the open placements are updated. When a platform moves on, what happens to its objects
    // there no longer touches the record of the old place.
    for (int i : open_) {
        placements_[size_t(i)].to = frame_;
        update(placements_[size_t(i)]);
    }
    for (int i : openGap_)
        placements_[size_t(i)].to = frame_;
    update(placements_[size_t(fixed_)]);
}

void LevelMap::write(const std::string& file, const Autoplayer& run) const {
    float x0 = -45, x1 = 100;
    // The picture ends 25 units past the goal, but never before x = 100. A goal whose right edge
    // is at 200 gives 225, and so a width of 2700 pixels.
    for (const Placement& p : placements_)
        for (const Item& it : p.items)
            if (it.kind == Kind::Home) x1 = std::max(x1, it.box.max.x + 25);
    const int trackH = int((kTop - kBottom) * kScale);
    const int W = int((x1 - x0) * kScale),
              H = trackH + 8 + platformRows_ * kRowHeight + kAxisHeight;
    Canvas c(W, H, kWhite);
    auto px = [&](float x) { return int(std::lround((x - x0) * kScale)); };
    // Rows count downwards while world y grows upwards: y = 4 is row 0 and the base ground at
    // -10.4 is row 144.
    auto py = [&](float y) { return int(std::lround((kTop - y) * kScale)); };
    auto box = [&](const Box2& b, Rgb col, bool solid) {
        int a = px(b.min.x), d = py(b.min.y), bx = px(b.max.x), t = py(b.max.y);
        solid ? c.fill(a, t, bx, d, col) : c.frame(a, t, bx, d, col);
    };
    for (int y = 0; y < trackH; ++y)
        c.fill(0, y, W - 1, y, mix(kSkyTop, kSkyLow, float(y) / float(trackH)));
    c.fill(0, py(kBase - 0.3f), W - 1, trackH - 1, kPit);

    // Ground first, so that everything standing on it is drawn over it.
    for (const Placement& p : placements_) {
        Rgb col = p.platform >= 0 ? kPlatformColor[p.platform % kColors] : kStatic;
        for (const Item& it : p.items) {
            if (it.kind != Kind::Ground) continue;
            Box2 b = it.box;
            // Keeps deep ground boxes from running down into the platform rows.
            b.min.y = std::max(b.min.y, kBottom);
            // Ground that was met is solid with a lighter strip along its top; a place the run
            // never reached is only a pale outline.
            if (p.platform < 0 || p.met) {
                box(b, col, true);
                box({{b.min.x, b.max.y - 0.25f}, b.max}, mix(col, kWhite, 0.45f), true);
            } else {
                box(b, mix(col, kWhite, 0.5f), false);
            }
        }
    }
    for (const Placement& p : placements_) {
        // Without its ground an obstacle or coin would hang in the air, so items of unmet
        // placements are left out.
        if (p.platform >= 0 && !p.met) continue;
        for (const Item& it : p.items) {
            const Box2& b = it.box;
            int cx = px(b.centre().x), cy = py(b.centre().y);
            switch (it.kind) {
                case Kind::Ground:
                    break;
                case Kind::Obst1:
                case Kind::Obst2:
                case Kind::Obst3: {
                    Rgb col = it.kind == Kind::Obst1   ? kObst1
                              : it.kind == Kind::Obst2 ? kObst2
                                                       : kObst3;
                    box(b, col, !it.gone);
                    // An obstacle that stays put has a reach equal to its box, and a second
                    // outline would add nothing.
                    if (!(it.reach == b)) box(it.reach, col, false);
                    // A destroyed obstacle is an outline with a cross through it.
                    if (it.gone) {
                        c.line(px(b.min.x), py(b.min.y), px(b.max.x), py(b.max.y), kInk);
                        c.line(px(b.min.x), py(b.max.y), px(b.max.x), py(b.min.y), kInk);
                    }
                    break;
                }
                case Kind::Roof:
                    box(b, kRoof, true);
                    break;
                case Kind::LowerRoof:
                    box(b, kLowerRoof, true);
                    break;
                case Kind::Home:
                    c.fill(cx - 1, py(b.max.y) - 6, cx + 1, py(b.min.y), kInk);
                    c.fill(cx + 2, py(b.max.y) - 6, cx + 14, py(b.max.y) + 2, kHome);
                    box(b, kHome, false);
                    break;
                case Kind::Coin:
                    // Coins are drawn at a fixed size around their centre, whatever their collider
                    // measures. A taken one is dull and has no border.
                    c.fill(cx - 2, cy - 2, cx + 2, cy + 2, it.gone ? kTaken : kCoin);
                    if (!it.gone) c.frame(cx - 3, cy - 3, cx + 3, cy + 3, kInk);
                    break;
                case Kind::Star:
                case Kind::Gun:
                case Kind::Heart: {
                    Rgb col = it.kind == Kind::Star ? kStar : it.kind == Kind::Gun ? kGun : kHeart;
                    // Six rectangles, from 11 wide and 1 high to 1 wide and 11 high, add up to a
                    // diamond.
                    for (int d = 0; d <= 5; ++d)
                        c.fill(cx - (5 - d), cy - d, cx + (5 - d), cy + d, col);
                    if (it.gone) c.frame(cx - 6, cy - 6, cx + 6, cy + 6, kInk);
                    break;
                }
                case Kind::Gap:
                    c.fill(px(b.min.x), py(b.min.y) - 3, px(b.max.x), py(b.min.y), {200, 40, 40});
                    break;
            }
        }
    }
    // The run.
    const auto& path = run.path();
    // Starts at the second point, so a path with no points or just one draws nothing.
    for (size_t i = 1; i < path.size(); ++i)
        c.line(px(path[i - 1].x), py(path[i - 1].y), px(path[i].x), py(path[i].y), kPath);
    // A small triangle below the character, its tip 8 pixels under the jump and its base 9 pixels
    // wide.
    for (Vec2 j : run.jumps())
        for (int d = 0; d < 5; ++d)
            c.fill(px(j.x) - d, py(j.y) + 8 + d, px(j.x) + d, py(j.y) + 8 + d, kJump);
    // A cross where the path ends, which is where the last recorded position was.
    if (run.deaths() > 0 && !path.empty()) {
        int x = px(path.back().x), y = py(path.back().y);
        for (int d = -8; d <= 8; ++d)
            c.fill(x + d - 1, y + d - 1, x + d + 1, y + d + 1, kObst2),
                c.fill(x + d - 1, y - d - 1, x + d + 1, y - d + 1, kObst2);
    }
    // One row per platform: where each placement lay, solid when the run met it.
    const int rows = trackH + 8;
    for (int k = 0; k < platformRows_; ++k) {
        int y = rows + k * kRowHeight;
        c.text(4, y + 2, std::string(1, char('A' + k)), kInk);
        for (const Placement& p : placements_) {
            if (p.platform != k) continue;
            // Starting from the platform's own x gives even a placement without items a mark in
            // its row.
            float lo = p.x, hi = p.x;
            for (const Item& it : p.items)
                lo = std::min(lo, it.box.min.x), hi = std::max(hi, it.box.max.x);
            Rgb col = kPlatformColor[k % kColors];
            if (p.met)
                c.fill(px(lo), y + 2, px(hi), y + kRowHeight - 3, col);
            else
                c.frame(px(lo), y + 2, px(hi), y + kRowHeight - 3, col);
            // The upright line stands at the x that follow compares, which need not be the middle
            // of the bar.
            c.fill(px(p.x), y, px(p.x), y + kRowHeight - 1, kInk);
        }
    }
    const int axis = rows + platformRows_ * kRowHeight + 2;
    c.fill(0, axis, W - 1, axis, kInk);
    // Starts at the first multiple of 10 inside the picture, here -40. Multiples of 50 get a
    // longer tick and a number, so a picture ending at 100 is labelled 0 and 50.
    for (int x = int(std::ceil(x0 / 10)) * 10; x < x1; x += 10) {
        c.fill(px(float(x)), axis, px(float(x)), axis + (x % 50 == 0 ? 7 : 3), kInk);
        if (x % 50 == 0) c.text(px(float(x)) + 3, axis + 6, std::to_string(x), kInk);
    }
    c.save(file);
}

}  // namespace app
