// Words on pictures: SDL_ttf renders the glyphs, we blend them into the canvas. The art is
// painted on several threads and FreeType shares one library object, so one lock covers it.

#include <SDL2/SDL_ttf.h>

#include <map>
#include <mutex>

#include "platform/core/log.h"
#include "platform/sdl/painters.h"

#ifndef PLIMBO_FONT_DIR
#define PLIMBO_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace engine::sdl {

namespace {
// font and blit take no lock themselves; their callers hold it, since a std::mutex must not be
// locked twice by one thread.
std::mutex gLock;
std::filesystem::path gDir = PLIMBO_FONT_DIR;
std::map<std::pair<int, bool>, TTF_Font*> gFonts;
bool gInit = false, gWarned = false;

// Opens each size and weight on first use. A failed TTF_Init leaves no entry, so the next call
// tries again; a failed open is stored as null and not retried until closeArtFonts clears the map.
TTF_Font* font(int px, bool bold) {
    auto key = std::make_pair(px, bold);
    if (auto it = gFonts.find(key); it != gFonts.end()) return it->second;
    if (!gInit) {
        if (TTF_Init() != 0) return nullptr;
        gInit = true;
    }
    auto path = gDir / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    TTF_Font* f = TTF_OpenFont(path.string().c_str(), px);
    if (!f && !gWarned) {
        gWarned = true;
        log::warn("art: cannot open the font ", path.string(), " (", TTF_GetError(),
                  "); pictures are painted without their words");
    }
    gFonts[key] = f;
    return f;
}

// Centres the surface on (cx, cy) with its top-left corner rounded to a pixel: width 41 at cx 100
// gives 79.5, so column 80.
void blit(Canvas& c, SDL_Surface* s, float cx, float cy, Color color) {
    // Blended text comes as ARGB8888 with the glyph coverage in alpha.
    int x0 = int(std::lround(cx - float(s->w) / 2)), y0 = int(std::lround(cy - float(s->h) / 2));
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                      y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            float a = float(row[x] >> 24) / 255.0f;
            if (a > 0) c.blend(x0 + x, y0 + y, color, a);
        }
    }
}
}  // namespace

std::vector<std::filesystem::path> artFontFiles() {
    std::lock_guard g(gLock);
    return {gDir / "DejaVuSans.ttf", gDir / "DejaVuSans-Bold.ttf"};
}

void setArtFontDirectory(std::filesystem::path dir) {
    std::lock_guard g(gLock);
    gDir = std::move(dir);
}

void stampText(Canvas& c, std::string_view utf8, float px, float cx, float cy, Color color,
               bool bold, Color outline) {
    std::lock_guard g(gLock);
    TTF_Font* f = font(std::max(4, int(px)), bold);
    if (!f) return;
    std::string text(utf8);
    SDL_Color white{255, 255, 255, 255};
    // The outline goes first so that the letters cover its inner part. Both surfaces share one
    // centre and so line up; at px 36 the outline is 3 pixels wide.
    if (outline.a > 0) {
        TTF_SetFontOutline(f, std::max(1, int(px / 10)));
        if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), white)) {
            blit(c, s, cx, cy, outline);
            SDL_FreeSurface(s);
        }
        // The font is cached and shared: an outline left on would thicken the letters below and
        // widen later measurements.
        TTF_SetFontOutline(f, 0);
    }
    if (SDL_Surface* s = TTF_RenderUTF8_Blended(f, text.c_str(), white)) {
        blit(c, s, cx, cy, color);
        SDL_FreeSurface(s);
    }
}

float textWidth(std::string_view utf8, float px, bool bold) {
    std::lock_guard g(gLock);
    TTF_Font* f = font(std::max(4, int(px)), bold);
    int w = 0, h = 0;
    // Without a font the width stays 0. The size is cut to an int as in stampText, so both use the
    // same font.
    if (f) TTF_SizeUTF8(f, std::string(utf8).c_str(), &w, &h);
    return float(w);
}

void closeArtFonts() {
    std::lock_guard g(gLock);
    for (auto& [k, f] : gFonts)
        if (f) TTF_CloseFont(f);
    gFonts.clear();
    // The fonts must be closed before the library shuts down.
    if (gInit) TTF_Quit();
    gInit = false;
}

}  // namespace engine::sdl
