#pragma once
// Drawing for the host's own things on top of the game (the splash view, a notice toast, a
// banner strip, a full-screen interstitial card, a leaderboard list): filled rectangles,
// pictures by name and text. Target pixels with the origin at the top-left corner.

#include <string>
#include <string_view>

#include "platform/core/math.h"
#include "platform/sdl/batch.h"
#include "platform/sdl/text_cache.h"
#include "platform/sdl/texture_store.h"

namespace engine::sdl {

class Overlay {
  public:
    Overlay(Batch& batch, TextureStore& store, TextCache& text)
        : batch_(batch), store_(store), text_(text) {}

    void fillRect(Rect px, Color color) { batch_.fill(px, color); }
    void drawTexture(Rect px, std::string_view name, Color tint = {});
    // Text inside px, centred vertically; wrapped to px.width when wrap is set, else made
    // smaller until it fits the width (a growing score never spills out of its box).
    void drawText(Rect px, const std::string& utf8, float pixelSize, Color color,
                  TextAlign align = TextAlign::Center, bool wrap = false,
                  Color outline = {0, 0, 0, 0});
    Vec2 measureText(const std::string& utf8, float pixelSize) {
        return text_.measure(utf8, int(pixelSize + 0.5f));
    }

  private:
    Batch& batch_;
    TextureStore& store_;
    TextCache& text_;
};

}  // namespace engine::sdl
