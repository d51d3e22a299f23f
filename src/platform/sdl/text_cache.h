#pragma once
// Text as textures: SDL_ttf renders a string once per size and wrap width, in white, and the
// renderer tints it. Strings not drawn for a while are let go, so a changing score label never
// piles up textures.

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "platform/sdl/texture_store.h"

namespace engine::sdl {

enum class TextAlign { Left, Center, Right };

class TextCache {
  public:
    static constexpr int kKeepFrames = 120;

    TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text's texture (region over all of it); wrapWidth 0 keeps it on one line. An empty
    // region (no texture) when the text is empty or no font could be opened.
    const Region& get(const std::string& utf8, int pixelSize, int wrapWidth = 0,
                      TextAlign align = TextAlign::Left, bool outline = false);
    // Size in pixels without making a texture; wrapped to a width when wrapWidth is above 0.
    // Measuring needs no renderer.
    Vec2 measure(const std::string& utf8, int pixelSize, int wrapWidth = 0);
    // Drops the texts not used for kKeepFrames frames.
    void endFrame();
    size_t size() const { return entries_.size(); }
    bool hasFont() const { return !fontFailed_; }

  private:
    TTF_Font* font(int pixelSize);
    using Key = std::tuple<std::string, int, int, int, bool>;
    struct Entry {
        Region region;
        int64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;
    std::map<int, TTF_Font*> fonts_;
    std::map<Key, Entry> entries_;
    Region empty_;
    int64_t frame_ = 0;
    bool fontFailed_ = false;
};

}  // namespace engine::sdl
