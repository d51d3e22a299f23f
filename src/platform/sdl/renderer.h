#pragma once
// Draws a frame of the engine: the cameras in depth order over a black target (what no camera
// covers stays black: the bars of a fitted viewport), the main camera's world sprites, the UI
// camera's widgets, then the immediate-mode GUI and the host's overlay on top.
//
// World sprites go from far to near: larger z first, then lower `order`, then load order.
// Widgets go by depth, then load order. A camera clears its viewport to its background when
// `clear` is set, except a UI camera drawn after a main camera: it lays the UI over the world.
// Cameras of the role Other draw nothing.
//
// The world view's leading draws that stand still from frame to frame (the background and the
// far layers) are drawn from one composed texture (Backdrop).
// On the software renderer pictures are drawn from copies made at their drawn size (see
// SizedCopies); a GPU renderer stretches them itself.

#include <SDL2/SDL.h>

#include <memory>
#include <vector>

#include "platform/sdl/backdrop.h"
#include "platform/sdl/batch.h"
#include "platform/sdl/drawn_kind.h"
#include "platform/sdl/overlay.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/texture_store.h"

namespace engine {
class Engine;
class Camera;
class Gui;
}  // namespace engine

namespace engine::sdl {

class Renderer {
  public:
    Renderer(SDL_Renderer* renderer, TextureStore& store, TextCache& text);

    void drawScene(Engine& engine);
    void drawGui(const Gui& gui);
    Overlay& overlay() { return overlay_; }
    // Sends what is still batched (before reading the frame back).
    void flush() { batch_.flush(); }
    // Sends what is still batched, closes the frame's figures and ages the text cache. Call
    // once a frame, before presenting.
    void endFrame();

    struct Stats {
        int drawCalls = 0;
        int sprites = 0;
        int widgets = 0;
        int composed = 0;  // world draws that came from the composed backdrop
        int direct = 0;    // runs of copies written straight into the window's pixels
    };
    // The copies pictures are drawn from (software renderer), else null.
    const SizedCopies* copies() const { return copies_.get(); }
    // Figures of the frame since the last endFrame.
    const Stats& stats() const { return stats_; }

  private:
    void drawWorld(Engine& e, const Camera& cam, int screenH, bool fill);
    // The world view's quads, all or those of `which` that are set or, with `unless`, unset.
    void drawQuads(const std::vector<char>* which, bool unless);
    void drawWidgets(Engine& e, const Camera& cam);
    void clip(const Rect* px);

    SDL_Renderer* sdl_;
    TextureStore& store_;
    TextCache& text_;
    std::unique_ptr<SizedCopies> copies_;  // software renderer only
    int screenW_ = 0, screenH_ = 0;
    Batch batch_;
    Backdrop backdrop_;
    std::vector<WorldQuad> quads_;  // the world view's draws this frame
    Overlay overlay_;
    DrawnKinds kinds_;
    Stats stats_, frame_;
};

}  // namespace engine::sdl
