#include "platform/sdl/text_cache.h"

#include <algorithm>

#include "platform/core/log.h"

namespace engine::sdl {

TextCache::TextCache(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
    if (TTF_Init() != 0) {
        log::error("text: SDL_ttf does not start (", TTF_GetError(), "); labels are not drawn");
        fontFailed_ = true;
    }
}

TextCache::~TextCache() {
    for (auto& [k, e] : entries_)
        SDL_DestroyTexture(e.region.texture);
    for (auto& [s, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (!fontFailed_) TTF_Quit();
}

TTF_Font* TextCache::font(int px) {
    if (fontFailed_) return nullptr;
    px = std::clamp(px, 4, 400);
    if (auto it = fonts_.find(px); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), px);
    if (!f) {
        log::error("text: cannot open the font ", fontFile_.string(), " (", TTF_GetError(),
                   "); labels are not drawn");
        fontFailed_ = true;
        return nullptr;
    }
    fonts_[px] = f;
    return f;
}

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
    if (outline) TTF_SetFontOutline(f, std::max(1, px / 12));
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = nullptr;
    if (wrap > 0) {
        TTF_SetFontWrappedAlign(f, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_LEFT);
        s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(wrap));
    } else {
        s = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    }
    if (outline) TTF_SetFontOutline(f, 0);
    if (!s) return empty_;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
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
    if (wrap <= 0) {
        TTF_SizeUTF8(f, text.c_str(), &w, &h);
        return {float(w), float(h)};
    }
    // The wrapped size is the size of the picture the font makes.
    SDL_Surface* s =
        TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), {255, 255, 255, 255}, Uint32(wrap));
    if (s) w = s->w, h = s->h;
    SDL_FreeSurface(s);
    return {float(w), float(h)};
}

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
