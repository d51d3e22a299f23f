#pragma once
// Triangles waiting to be drawn, grouped while they share a texture: a run of sprites from one
// atlas page is one SDL_RenderGeometry call. Positions are target pixels from the top-left.
// With sized copies (the software renderer), a picture goes instead as 1:1 copies of a copy
// made at its drawn size, clipped to the view first; fills are plain fills, opaque ones with no
// blending. Drawing straight into the window's pixels, the world's copies are held until the
// view is done, so that each leaves out what a later opaque one covers (ground over fog).

#include <SDL2/SDL.h>

#include <vector>

#include "platform/core/math.h"
#include "platform/sdl/pixel_blend.h"
#include "platform/sdl/sized_copies.h"
#include "platform/sdl/texture_store.h"

namespace engine::sdl {

SDL_Color toSdl(Color c);

class Batch {
  public:
    explicit Batch(SDL_Renderer* r) : renderer_(r) {}
    // Draw pictures through these copies (null: as triangles, stretched by the renderer).
    void useCopies(SizedCopies* copies) { copies_ = copies; }
    // Where the pages of pictures whose texture is not up yet come from, when SDL draws them.
    void usePages(TextureStore* pages) { pages_ = pages; }
    // Where copies may draw (the renderer's clip rectangle); null: the whole target.
    void setClip(const SDL_Rect* clip);
    // The window's pixels, which copies go straight into while no texture is the target.
    void setTarget(PixelTarget target) { target_ = target; }
    const PixelTarget& target() const { return target_; }
    // Between these, copies into the target are held and drawn at the end (or before anything
    // SDL draws), each leaving out what an opaque copy after it covers.
    void beginHiding();
    void endHiding();
    // Draws `src` of a copy at `at` (the same size, inside the target) into the target's pixels,
    // held like the others while hiding.
    void hold(const SizedCopy& c, SDL_Rect src, SDL_Rect at);

    // A parallelogram: corner o (the picture's bottom-left), sides ax (along the picture's
    // width) and ay (along its height, towards its top). u and v are the picture's own texture
    // coordinates with v growing upward; ranges past 0..1 repeat the picture.
    void quad(const Region& r, Vec2 o, Vec2 ax, Vec2 ay, float u0, float u1, float v0, float v1,
              Color color);
    // A plain axis-aligned rectangle of the whole picture (x, y: top-left corner).
    void rect(const Region& r, Rect px, Color color);
    // A pie of the picture over px, clockwise from the top, `amount` of the full turn.
    void radial(const Region& r, Rect px, float amount, Color color);
    void fill(Rect px, Color color);

    void flush();
    int drawCalls() const { return calls_; }
    // Copies written straight into the target.
    int directRuns() const { return direct_; }
    void resetStats() { calls_ = direct_ = 0; }

  private:
    bool copyUpright(const Region& r, Vec2 o, Vec2 ax, Vec2 ay, float u0, float u1, float v0,
                     float v1, SDL_Color c);
    bool copyTurned(const Region& r, Vec2 o, Vec2 ax, Vec2 ay, float u0, float u1, float v0,
                    float v1, SDL_Color c);
    void copy(const SizedCopy& c, SDL_Rect src, SDL_Rect dst);
    void copyDirect(const SizedCopy& c, SDL_Rect src, SDL_Rect dst);
    struct Held {
        const SizedCopy* copy;
        SDL_Rect src, at;  // the window of the copy, and where it lands (inside the target)
    };
    void drawHeld();
    void drawRows(const Held& h, const SDL_Rect* cover, const SDL_Rect* end, int ty0, int ty1);
    void drawRow(const Held& h, const SDL_Rect* cover, const SDL_Rect* end, int ty);
    void use(const Region& r);
    int vertex(const Region& r, Vec2 p, float u, float v, SDL_Color c);

    SDL_Renderer* renderer_;
    SizedCopies* copies_ = nullptr;
    TextureStore* pages_ = nullptr;
    bool clipped_ = false;
    SDL_Rect clip_{};
    PixelTarget target_;
    bool hiding_ = false;
    std::vector<Held> held_;
    std::vector<SDL_Rect> solids_, covers_;  // covers_: each held copy's, from coversAt_
    std::vector<size_t> coversAt_;
    std::vector<SDL_Rect> bandCovers_;  // the covers of the rows drawRows is drawing
    SDL_Texture* texture_ = nullptr;
    bool hasTexture_ = false;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> index_;
    int calls_ = 0, direct_ = 0;
};

// Splits a range of texture coordinates at whole numbers, so that each piece maps into one copy
// of the picture. s0..s1 is where the piece lies along the side (0..1), f0..f1 the coordinates
// inside the copy.
struct Span {
    float s0, s1, f0, f1;
};
int splitRepeats(float a, float b, Span* out, int max);

}  // namespace engine::sdl
