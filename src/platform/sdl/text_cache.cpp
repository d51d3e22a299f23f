/*
 * Draws and measures UTF-8 text with SDL_ttf, keeping both the opened fonts and the finished
 * textures. get() looks for a finished texture first. On a miss it opens the font, splits the text
 * by font where needed, renders a surface and uploads it. measure() makes the same choices between
 * one line, mixed fonts and wrapping, so a change to one belongs in the other too. Fonts are
 * shared by all calls, so an outline set on one has to be taken off again before the next use.
 */
#include "platform/sdl/text_cache.h"

#include <algorithm>
#include <string_view>

#include "platform/core/log.h"

namespace engine::sdl {

namespace {

// One code point from the front of s; bytes that are not UTF-8 come one at a time as U+FFFD.
char32_t nextCodePoint(std::string_view s, size_t& i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char lead = b(i);
    // The lead byte's top bits give the length: 0xE3 >> 4 is 14, so three bytes. A stray
    // continuation byte such as 0x80 matches none and gives 0.
    int len = lead < 0x80         ? 1
              : (lead >> 5) == 6  ? 2
              : (lead >> 4) == 14 ? 3
              : (lead >> 3) == 30 ? 4
                                  : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    // Keeps only the lead byte's payload bits: for three bytes 0x7F >> 3 is 0x0F, so 0xE3 gives 3.
    char32_t cp = len == 1 ? lead : lead & (0x7F >> len);
    for (int k = 1; k < len; ++k) {
        // On a broken sequence only the lead is skipped, so the byte that broke it is read again
        // as a possible lead.
        if ((b(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    i += len;
    return cp;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile,
                     std::filesystem::path fallbackFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)), fallbackFile_(std::move(fallbackFile)) {
    // The error_code overload reports a file that cannot be looked at as false instead of
    // throwing.
    std::error_code ec;
    fallbackFailed_ = fallbackFile_.empty() || !std::filesystem::is_regular_file(fallbackFile_, ec);
    if (TTF_Init() != 0) {
        log::error("text: SDL_ttf does not start (", TTF_GetError(), "); labels are not drawn");
        fontFailed_ = true;
    }
}

// Fonts have to be closed before TTF_Quit, and the renderer must still exist here, since SDL frees
// a renderer's textures along with it.
TextCache::~TextCache() {
    for (auto& [k, e] : entries_)
        SDL_DestroyTexture(e.region.texture);
    for (auto* fonts : {&fonts_, &fallbackFonts_})
        for (auto& [s, f] : *fonts)
            if (f) TTF_CloseFont(f);
    if (!fontFailed_) TTF_Quit();
}

TTF_Font* TextCache::font(int px) {
    if (fontFailed_) return nullptr;
    // Clamped before the lookup, so sizes 1 and 4 share one opened font.
    px = std::clamp(px, 4, 400);
    if (auto it = fonts_.find(px); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), px);
    if (!f) {
        log::error("text: cannot open the font ", fontFile_.string(), " (", TTF_GetError(),
                   "); labels are not drawn");
        // One failure at any size stops all further opening, so the error is logged once and not
        // every frame.
        fontFailed_ = true;
        return nullptr;
    }
    fonts_[px] = f;
    return f;
}

TTF_Font* TextCache::fallbackFont(int px) {
    if (fontFailed_ || fallbackFailed_) return nullptr;
    px = std::clamp(px, 4, 400);
    if (auto it = fallbackFonts_.find(px); it != fallbackFonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fallbackFile_.string().c_str(), px);
    if (!f) {
        log::warn("text: cannot open the fallback font ", fallbackFile_.string(), " (",
                  TTF_GetError(), "); characters the main font lacks show as boxes");
        // Only the fallback is given up; the main font goes on drawing.
        fallbackFailed_ = true;
        return nullptr;
    }
    fallbackFonts_[px] = f;
    return f;
}

// Each character joins the last run if it needs the same font, else starts a new one. ASCII counts
// as the main font's without a look, and so does a character that neither font has.
std::vector<TextRun> TextCache::runs(const std::string& text, int px) {
    std::vector<TextRun> out;
    TTF_Font* main = font(px);
    TTF_Font* extra = nullptr;
    for (size_t i = 0; i < text.size();) {
        size_t start = i;
        char32_t cp = nextCodePoint(text, i);
        bool fallback = false;
        if (cp >= 0x80 && main && !TTF_GlyphIsProvided32(main, Uint32(cp))) {
            if (!extra) extra = fallbackFont(px);
            fallback = extra && TTF_GlyphIsProvided32(extra, Uint32(cp));
        }
        if (out.empty() || out.back().fallback != fallback) out.push_back({fallback, {}});
        // The original bytes are copied, not the decoded character, so the runs joined together
        // give back the text exactly.
        out.back().utf8.append(text, start, i - start);
    }
    return out;
}

std::vector<TextRun> TextCache::mixedRuns(const std::string& text, int px) {
    // Plain ASCII, the usual label, needs no look at the glyphs.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return {};
    std::vector<TextRun> rs = runs(text, px);
    // A single run in the fallback font is kept: the plain path in get() would draw it with the
    // main font.
    if (rs.size() == 1 && !rs.front().fallback) rs.clear();
    return rs;
}

int TextCache::runsWidth(const std::vector<TextRun>& rs, int px) {
    int sum = 0;
    for (const TextRun& r : rs) {
        int w = 0, h = 0;
        if (TTF_Font* f = r.fallback ? fallbackFont(px) : font(px))
            TTF_SizeUTF8(f, r.utf8.c_str(), &w, &h);
        sum += w;
    }
    return sum;
}

// Renders each run by itself, then lines them up by ascent. With ascents 20 and 24 and 6 rows
// below each, the result is 30 rows high and the first piece starts at row 4. Runs that fail to
// render are left out; null means none had any width. The caller frees the surface.
SDL_Surface* TextCache::renderRuns(const std::vector<TextRun>& rs, int px, bool outline) {
    struct Piece {
        SDL_Surface* surface;
        int ascent;
    };
    std::vector<Piece> pieces;
    int width = 0, ascent = 0, below = 0;
    for (const TextRun& r : rs) {
        TTF_Font* f = r.fallback ? fallbackFont(px) : font(px);
        if (!f) continue;
        if (outline) TTF_SetFontOutline(f, std::max(1, px / 12));
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.utf8.c_str(), {255, 255, 255, 255});
        if (outline) TTF_SetFontOutline(f, 0);
        if (!s) continue;
        int a = TTF_FontAscent(f);
        pieces.push_back({s, a});
        width += s->w;
        ascent = std::max(ascent, a);
        below = std::max(below, s->h - a);
    }
    SDL_Surface* out = width > 0 ? SDL_CreateRGBSurfaceWithFormat(0, width, ascent + below, 32,
                                                                  SDL_PIXELFORMAT_ARGB8888)
                                 : nullptr;
    int x = 0;
    for (const Piece& p : pieces) {
        if (out) {
            // The pieces never overlap: copy their coverage as it is.
            SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
            SDL_Rect at{x, ascent - p.ascent, p.surface->w, p.surface->h};
            SDL_BlitSurface(p.surface, nullptr, out, &at);
        }
        // Runs even when the target could not be made, so every piece is freed.
        x += p.surface->w;
        SDL_FreeSurface(p.surface);
    }
    return out;
}

// The reference stays good until endFrame() drops the entry, as map entries do not move. Failures
// are not stored, so they are tried again on the next call.
const Region& TextCache::get(const std::string& text, int px, int wrap, TextAlign align,
                             bool outline) {
    if (text.empty()) return empty_;
    Key key{text, px, wrap, int(align), outline};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.region;
    }
    TTF_Font* f = font(px);
    if (!f) return empty_;
    std::vector<TextRun> rs = mixedRuns(text, px);
    // Mixed fonts are laid out on one line; a wrapped text that needs more than one line stays
    // in the main font.
    bool mixed = !rs.empty();
    if (mixed && wrap > 0 && runsWidth(rs, px) > wrap) mixed = false;
    // At least one pixel: size 36 gets 3, size 10 gets 1. renderRuns() sets the outline itself for
    // mixed text.
    if (outline && !mixed) TTF_SetFontOutline(f, std::max(1, px / 12));
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = nullptr;
    if (mixed) {
        s = renderRuns(rs, px, outline);
    } else if (wrap > 0) {
        TTF_SetFontWrappedAlign(f, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_LEFT);
        s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(wrap));
    } else {
        s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    }
    if (outline && !mixed) TTF_SetFontOutline(f, 0);
    if (!s) return empty_;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    // Reads the surface's size, so it has to come before the surface is freed.
    Region r{t, 0, 0, 1, 1, s->w, s->h};
    SDL_FreeSurface(s);
    if (!t) return empty_;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    auto& e = entries_[key];
    e = {r, frame_};
    return e.region;
}

Vec2 TextCache::measure(const std::string& text, int px, int wrap) {
    TTF_Font* f = font(px);
    int w = 0, h = 0;
    if (!f || text.empty()) return {};
    if (std::vector<TextRun> rs = mixedRuns(text, px); !rs.empty()) {
        int one = runsWidth(rs, px);
        if (wrap <= 0 || one <= wrap) {
            // The line is as high as the taller of the two fonts, whichever characters the text
            // has.
            int lineHeight = TTF_FontHeight(f);
            if (TTF_Font* fb = fallbackFont(px))
                lineHeight = std::max(lineHeight, TTF_FontHeight(fb));
            return {float(one), float(lineHeight)};
        }
    }
    if (wrap <= 0) {
        TTF_SizeUTF8(f, text.c_str(), &w, &h);
        return {float(w), float(h)};
    }
    // The wrapped size is the size of the picture the font makes.
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), {255, 255, 255, 255}, Uint32(wrap));
    // If rendering fails the size stays 0 x 0, and SDL_FreeSurface accepts null.
    if (s) w = s->w, h = s->h;
    SDL_FreeSurface(s);
    return {float(w), float(h)};
}

// Age is counted in calls to this: a text last used at frame 5 survives frame 125 and goes at 126.
// Opened fonts stay until the destructor.
void TextCache::endFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.region.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine::sdl
