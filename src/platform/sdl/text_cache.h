#pragma once
// Text as textures: SDL_ttf renders a string once per size and wrap width, in white, and the
// renderer tints it. Strings not drawn for a while are let go, so a changing score label never
// piles up textures. Characters the main font lacks (Japanese, Korean, Chinese names and texts)
// come from a fallback font, run by run, when one is installed.

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/texture_store.h"

namespace engine::sdl {

enum class TextAlign { Left, Center, Right };

inline constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// A stretch of text drawn with one font.
struct TextRun {
    bool fallback = false;
    std::string utf8;
    bool operator==(const TextRun&) const = default;
};

class TextCache {
  public:
    static constexpr int kKeepFrames = 120;

    // A fallback file that is missing only means no fallback.
    TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile,
              std::filesystem::path fallbackFile = kFallbackFont);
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
    // The text cut where the font changes: the main font wherever it has the glyph (and for
    // bytes that are not UTF-8), the fallback where only it has one.
    std::vector<TextRun> runs(const std::string& utf8, int pixelSize);

  private:
    TTF_Font* font(int pixelSize);
    TTF_Font* fallbackFont(int pixelSize);
    // The runs of a text that needs the fallback font; none when the main font draws it all.
    std::vector<TextRun> mixedRuns(const std::string& utf8, int pixelSize);
    // One line of runs side by side on their common baseline.
    SDL_Surface* renderRuns(const std::vector<TextRun>& runs, int pixelSize, bool outline);
    int runsWidth(const std::vector<TextRun>& runs, int pixelSize);
    using Key = std::tuple<std::string, int, int, int, bool>;
    struct Entry {
        Region region;
        int64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::filesystem::path fontFile_;
    std::filesystem::path fallbackFile_;
    std::map<int, TTF_Font*> fonts_, fallbackFonts_;
    std::map<Key, Entry> entries_;
    Region empty_;
    int64_t frame_ = 0;
    bool fontFailed_ = false;
    bool fallbackFailed_ = false;
};

}  // namespace engine::sdl
