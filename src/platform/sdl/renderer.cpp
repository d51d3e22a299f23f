/*
 * Turns the engine's live objects into quads and text for SDL. drawScene gathers the cameras by
 * depth and gives each a clip, then its sprites or widgets are collected, sorted and drawn;
 * drawGui adds its items and endFrame closes the figures. Pictures go through one Batch, which
 * holds draws back, so it is flushed before the clip changes and before its counts are read. The
 * window's pixels are lent to the batch in drawScene and taken back in endFrame, so the calls must
 * keep that order.
 */
#include "platform/sdl/renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/gui.h"
#include "platform/ui/scroll_bar.h"
#include "platform/ui/widgets.h"

namespace engine::sdl {

namespace {
// A sprite with its sort keys copied out. The pointer is borrowed from the engine's object and
// used only within drawWorld.
struct Sprite {
    float z;
    int order;
    size_t seq;
    const SpriteRenderer* sprite;
};

// The kind found while gathering is kept, as it decides which type the drawing loop may cast the
// widget to.
struct WidgetRef {
    int depth;
    size_t seq;
    const Component* widget;
    DrawnKind kind;
};

// Screen pixels with y up (the engine's) to target pixels with y down (SDL's).
Vec2 flip(Vec2 p, int h) {
    return {p.x, float(h) - p.y};
}

Rect toTarget(const Rect& yUp, int h) {
    // The top edge becomes the target's y: with h 600, a rect at y 100 of height 50 lands at y
    // 450.
    return {yUp.x, float(h) - (yUp.y + yUp.height), yUp.width, yUp.height};
}

// A widget's world rect on the target.
Rect widgetPixels(const Camera& cam, const Screen& s, Rect world) {
    Vec2 a = cam.worldToScreen({world.x, world.y, 0}, s);
    Vec2 b = cam.worldToScreen({world.x + world.width, world.y + world.height, 0}, s);
    return toTarget({a.x, a.y, b.x - a.x, b.y - a.y}, s.height);
}

// Whether a view in target pixels takes in every pixel of the screen.
bool covers(const Rect& view, const Screen& s) {
    // Edges are rounded to whole pixels first: on a screen 800 wide, a view from 0.3 to 799.6
    // still covers the width.
    return std::lround(view.x) <= 0 && std::lround(view.y) <= 0 &&
           std::lround(view.x + view.width) >= s.width &&
           std::lround(view.y + view.height) >= s.height;
}

// A viewport 600 pixels high that shows 10 units gives 60. Widths use the same figure, so pictures
// keep their shape.
float pixelsPerUnit(const Camera& cam, const Screen& s) {
    return cam.pixelRect(s).height / cam.viewHeight();
}

TextAlign alignOf(Label::Align a) {
    return a == Label::Align::Left    ? TextAlign::Left
           : a == Label::Align::Right ? TextAlign::Right
                                      : TextAlign::Center;
}
}  // namespace

// overlay_ is given batch_, so batch_ must stay declared before it: members are built in order of
// declaration.
Renderer::Renderer(SDL_Renderer* renderer, TextureStore& store, TextCache& text)
    : sdl_(renderer),
      store_(store),
      text_(text),
      batch_(renderer),
      backdrop_(renderer),
      overlay_(batch_, store, text) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        copies_ = std::make_unique<SizedCopies>(renderer);
        // The batch gets a bare pointer; copies_ is declared before batch_ and so is destroyed
        // after it.
        batch_.useCopies(copies_.get());
        batch_.usePages(&store);
        store.uploadOnlyWhenDrawn();
    }
}

void Renderer::clip(const Rect* px) {
    // Draws still held belong to the old clip and must reach SDL before it changes.
    batch_.flush();
    if (!px) {
        SDL_RenderSetClipRect(sdl_, nullptr);
        batch_.setClip(nullptr);
        return;
    }
    SDL_Rect r{int(std::lround(px->x)), int(std::lround(px->y)), int(std::lround(px->width)),
               int(std::lround(px->height))};
    SDL_RenderSetClipRect(sdl_, &r);
    // The batch needs the clip as well, since what it writes straight into the window's pixels
    // does not pass through SDL's.
    batch_.setClip(&r);
}

void Renderer::drawScene(Engine& e) {
    const Screen& s = e.screen();
    // Copies are made at their drawn size, which a new screen size changes, so the old ones are
    // dropped.
    if (copies_ && (s.width != screenW_ || s.height != screenH_)) copies_->clear();
    screenW_ = s.width, screenH_ = s.height;
    SDL_SetRenderDrawBlendMode(sdl_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(sdl_, nullptr);
    batch_.setClip(nullptr);
    if (copies_) batch_.setTarget(windowPixels(sdl_));
    std::vector<const Camera*> cams;
    for (auto& o : e.objects()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            if (kinds_.of(*c) != DrawnKind::Camera) continue;
            auto* cam = static_cast<const Camera*>(c.get());
            // Dropping the role Other here also keeps such a camera from being the front one that
            // spares the black clear below.
            if (cam->enabled() && cam->role != Camera::Role::Other) cams.push_back(cam);
        }
    }
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    // Black under the bars, unless the first camera clears the whole target itself.
    const bool covered = !cams.empty() && cams.front()->clear &&
                         covers(toTarget(cams.front()->pixelRect(s), s.height), s);
    // Skipping the clear relies on the first camera really filling: a Main one does so in
    // drawWorld, a UI one because worldDrawn is still false.
    if (!covered) {
        SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
        SDL_RenderClear(sdl_);
    }
    bool worldDrawn = false;
    for (const Camera* cam : cams) {
        Rect view = toTarget(cam->pixelRect(s), s.height);
        // An empty view is passed over before worldDrawn is set, so a UI camera after it still
        // fills its own background.
        if (view.width <= 0 || view.height <= 0) continue;
        clip(&view);
        bool overlays = cam->role == Camera::Role::UI && worldDrawn;
        if (cam->role == Camera::Role::Main) {
            // The background is left to drawWorld, where it becomes a quad that the backdrop can
            // compose with the far layers.
            drawWorld(e, *cam, s.height, cam->clear);
            worldDrawn = true;
            continue;
        }
        if (cam->clear && !overlays) {
            Color bg = cam->background;
            bg.a = 1;
            batch_.fill(view, bg);
        }
        drawWidgets(e, *cam);
    }
    // Sends the last camera's draws and lifts its clip, so that the GUI may use the whole target.
    clip(nullptr);
}

void Renderer::drawQuads(const std::vector<char>* which, bool unless) {
    for (size_t i = 0; i < quads_.size(); ++i) {
        // Skips a quad whose flag equals unless; one past the end of which counts as unset. With
        // flags {1, 0} and three quads, unless = false draws quad 0, and unless = true draws quads
        // 1 and 2.
        if (which && (i < which->size() && (*which)[i]) == unless) continue;
        const WorldQuad& q = quads_[i];
        // Only the background has no region; its a then holds the width and height, not an axis.
        if (q.region)
            batch_.quad(*q.region, q.o, q.a, q.b, q.u0, q.u1, q.v0, q.v1, q.color);
        else
            batch_.fill({q.o.x, q.o.y, q.a.x, q.a.y}, q.color);
    }
    // Nothing stays in the batch on return, so the backdrop, which calls this too, can go on with
    // draws of its own in the right order.
    batch_.flush();
}

void Renderer::drawWorld(Engine& e, const Camera& cam, int screenH, bool fill) {
    const Screen& s = e.screen();
    std::vector<Sprite> list;
    size_t seq = 0;
    for (auto& o : e.objects()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            if (kinds_.of(*c) != DrawnKind::Sprite || !c->enabled()) continue;
            auto* sr = static_cast<const SpriteRenderer*>(c.get());
            list.push_back({o->transform().position().z, sr->order, seq++, sr});
        }
    }
    // z is compared exactly, so order counts only between sprites at the very same z; the stable
    // sort leaves full ties in load order.
    std::stable_sort(list.begin(), list.end(), [](const Sprite& a, const Sprite& b) {
        if (a.z != b.z) return a.z > b.z;
        return a.order < b.order;
    });

    const float ppu = pixelsPerUnit(cam, s);
    const Rect view = toTarget(cam.pixelRect(s), screenH);
    quads_.clear();
    if (fill) {
        Color bg = cam.background;
        bg.a = 1;
        // This must be the first quad: everything else lies over it, and the backdrop composes
        // from the front of the list.
        quads_.push_back({.o = {view.x, view.y}, .a = {view.width, view.height}, .color = bg});
    }
    for (const Sprite& it : list) {
        const SpriteRenderer& sr = *it.sprite;
        const Transform& t = sr.transform();
        Vec2 size = sr.drawnSize();
        if (size.x <= 0 || size.y <= 0) continue;
        Vec3 scale = t.lossyScale();
        Quat rot = t.rotation();
        // The plane's width runs along its local x, its height along the local y as seen by
        // the camera: turning about y narrows it, rolling about z turns it.
        Vec3 ax3 = rot * Vec3{1, 0, 0}, ay3 = rot * Vec3{0, 1, 0};
        // A negative scale turns its axis round and so mirrors the picture; x governs the width
        // and z the height.
        float wx = size.x * ppu * (scale.x < 0 ? -1.0f : 1.0f);
        float hy = size.y * ppu * (scale.z < 0 ? -1.0f : 1.0f);
        // Unturned, a picture of 2 by 1 units at 60 pixels a unit gives a = (120, 0) and b = (0,
        // -60); centred on (400, 300), its origin is (340, 330).
        Vec2 a{ax3.x * wx, -ax3.y * wx}, b{ay3.x * hy, -ay3.y * hy};  // target axes, y down
        Vec2 centre = flip(cam.worldToScreen(t.position(), s), screenH);
        Vec2 origin = centre - a * 0.5f - b * 0.5f;  // the picture's bottom-left corner
        // Skip what lies wholly outside the view.
        float ex = (std::fabs(a.x) + std::fabs(b.x)) / 2,
              ey = (std::fabs(a.y) + std::fabs(b.y)) / 2;
        // ex and ey are half the upright box around the turned quad, so a rolled one near a corner
        // may be kept though none of it shows. With a = (120, 0) ex is 60, and a centre at x -70
        // is skipped in a view that starts at 0.
        if (centre.x + ex < view.x || centre.x - ex > view.x + view.width ||
            centre.y + ey < view.y || centre.y - ey > view.y + view.height)
            continue;
        const Material& m = sr.material;
        // The quad keeps a pointer to the store's region until it is drawn, so regions must stay
        // put while later textures are looked up. Offset 0.5 with tiling 2 takes u from 0.5 to
        // 2.5.
        quads_.push_back({&store_.texture(m.texture), origin, a, b, m.offset.x,
                          m.offset.x + m.tiling.x, m.offset.y, m.offset.y + m.tiling.y, m.color});
        ++frame_.sprites;
    }
    // Without a fill the quads go over what is already on the target, so the backdrop is not used.
    if (!fill) return drawQuads(nullptr, false);
    batch_.flush();
    batch_.beginHiding();  // the backdrop too leaves out what the world's opaque copies cover
    SDL_Rect px{int(std::lround(view.x)), int(std::lround(view.y)), int(std::lround(view.width)),
                int(std::lround(view.height))};
    // The backdrop calls back to have chosen quads drawn, and returns flags for those it has dealt
    // with; the rest are drawn over them below.
    const std::vector<char>& composed = backdrop_.draw(
        quads_, px, batch_, [this](const std::vector<char>& which) { drawQuads(&which, false); });
    frame_.composed = int(backdrop_.covered());
    drawQuads(&composed, true);
    batch_.endHiding();
}

void Renderer::drawWidgets(Engine& e, const Camera& cam) {
    const Screen& s = e.screen();
    std::vector<WidgetRef> list;
    size_t seq = 0;
    for (auto& o : e.objects()) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components()) {
            const DrawnKind k = kinds_.of(*c);
            if (!DrawnKinds::widget(k) || !c->enabled()) continue;
            // The cast must fit the kind: a ScrollBar's depth is read through its own type, the
            // others' through Widget.
            const int depth = k == DrawnKind::ScrollBar
                                  ? static_cast<const ScrollBar*>(c.get())->depth
                                  : static_cast<const Widget*>(c.get())->depth;
            list.push_back({depth, seq++, c.get(), k});
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const WidgetRef& a, const WidgetRef& b) { return a.depth < b.depth; });

    const float ppu = pixelsPerUnit(cam, s);
    for (const WidgetRef& it : list) {
        const Component* c = it.widget;
        if (it.kind == DrawnKind::UISprite) {
            auto* sp = static_cast<const UISprite*>(c);
            if (sp->spriteName.empty()) continue;
            const Region& r = store_.sprite(sp->atlas, sp->spriteName);
            Rect px = widgetPixels(cam, s, sp->worldRect());
            float f = std::clamp(sp->fillAmount, 0.0f, 1.0f);
            switch (sp->fill) {
                case UISprite::Fill::None:
                    batch_.rect(r, px, sp->color);
                    break;
                case UISprite::Fill::Horizontal:
                    // Width and u are cut alike, so the picture is uncovered and not squeezed: at
                    // 0.25, a 200-pixel sprite shows its left quarter over 50 pixels.
                    batch_.quad(r, {px.x, px.y + px.height}, {px.width * f, 0}, {0, -px.height}, 0,
                                f, 0, 1, sp->color);
                    break;
                case UISprite::Fill::Vertical:
                    // Starts at the bottom edge and runs up, so the sprite fills from below.
                    batch_.quad(r, {px.x, px.y + px.height}, {px.width, 0}, {0, -px.height * f}, 0,
                                1, 0, f, sp->color);
                    break;
                case UISprite::Fill::Radial:
                    batch_.radial(r, px, f, sp->color);
                    break;
            }
        } else if (it.kind == DrawnKind::ProgressBar) {
            auto* bar = static_cast<const ProgressBar*>(c);
            Rect px = widgetPixels(cam, s, bar->worldRect());
            float v = std::clamp(bar->value, 0.0f, 1.0f);
            // The background is drawn whole and the foreground over it, cut at the value.
            batch_.rect(store_.sprite(bar->atlas, bar->background), px, bar->color);
            batch_.quad(store_.sprite(bar->atlas, bar->foreground), {px.x, px.y + px.height},
                        {px.width * v, 0}, {0, -px.height}, 0, v, 0, 1, bar->color);
        } else if (it.kind == DrawnKind::ScrollBar) {
            auto* sb = static_cast<const ScrollBar*>(c);
            Rect px = widgetPixels(cam, s, sb->worldRect());
            batch_.rect(store_.sprite("UI", "scroll_bg"), px, {});
            Rect thumb = px;
            // Value 0 puts the thumb at the top or left, 1 at the far end; both figures are taken
            // to lie within 0 to 1. A 200-pixel bar with barSize 0.25 and value 0.5 has a 50-pixel
            // thumb 75 pixels in.
            if (sb->vertical) {
                thumb.height = px.height * sb->barSize;
                thumb.y = px.y + (px.height - thumb.height) * sb->value;
            } else {
                thumb.width = px.width * sb->barSize;
                thumb.x = px.x + (px.width - thumb.width) * sb->value;
            }
            batch_.rect(store_.sprite("UI", "scroll_thumb"), thumb, {});
        } else if (it.kind == DrawnKind::Label) {
            auto* label = static_cast<const Label*>(c);
            Rect px = widgetPixels(cam, s, label->worldRect());
            float size = label->fontSize * std::fabs(label->transform().lossyScale().y) * ppu;
            // An empty field shows its hint faint, after the caret when it is typed into.
            const bool hinting = label->text.empty() && !label->hint.empty();
            Color color = label->color;
            if (hinting) color.a *= 0.45f;
            const std::string& words = hinting ? label->hint : label->text;
            // With a caret, the text "ab" shows as "ab|" and an empty field with the hint "Name"
            // as "|Name".
            const std::string shown = !label->caret ? words : hinting ? "|" + words : words + "|";
            overlay_.drawText(px, shown, size, color, alignOf(label->align), label->wrap,
                              label->outline);
        } else {
            // A kind with no drawing here skips the count below.
            continue;
        }
        ++frame_.widgets;
    }
}

void Renderer::drawGui(const Gui& gui) {
    for (const Gui::Item& item : gui.items()) {
        if (!item.texture.empty()) batch_.rect(store_.texture(item.texture), item.rect, item.tint);
        // Captions are drawn for buttons alone, over their texture: 18 pixels for a height of 40,
        // and never under 8.
        if (item.kind == Gui::Item::Kind::Button && !item.caption.empty())
            overlay_.drawText(item.rect, item.caption, std::max(8.0f, item.rect.height * 0.45f),
                              item.tint);
    }
}

void Renderer::endFrame() {
    // Flushing comes first so that the last draws are in the counts, which must be read before
    // resetStats.
    batch_.flush();
    frame_.drawCalls = batch_.drawCalls();
    frame_.direct = batch_.directRuns();
    batch_.resetStats();
    batch_.setTarget({});  // the window's surface may be another by the next frame
    stats_ = frame_;
    frame_ = {};
    text_.endFrame();
    if (copies_) copies_->endFrame();
}

}  // namespace engine::sdl
