#include "platform/sdl/texture_store.h"

#include <algorithm>
#include <numeric>

#include "platform/core/log.h"

namespace engine::sdl {

PackedPages packShelves(const std::vector<std::pair<int, int>>& sizes, int pageSize, int pad) {
    PackedPages out;
    out.at.resize(sizes.size());
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
    int page = -1, x = 0, y = 0, shelf = 0;
    for (size_t i : order) {
        int w = sizes[i].first + 2 * pad, h = sizes[i].second + 2 * pad;
        if (w > pageSize || h > pageSize) {
            out.pageSizes.push_back({w, h});
            out.at[i] = {int(out.pageSizes.size()) - 1, pad, pad};
            page = -1;  // the shared page was closed by this one; open a new one next
            continue;
        }
        if (page >= 0 && x + w > pageSize) x = 0, y += shelf, shelf = 0;
        if (page < 0 || y + h > pageSize) {
            out.pageSizes.push_back({pageSize, pageSize});
            page = int(out.pageSizes.size()) - 1;
            x = y = shelf = 0;
        }
        out.at[i] = {page, x + pad, y + pad};
        x += w;
        shelf = std::max(shelf, h);
    }
    // Trim each shared page to the height it uses.
    std::vector<int> used(out.pageSizes.size(), 0);
    for (size_t i = 0; i < sizes.size(); ++i)
        used[size_t(out.at[i].page)] =
            std::max(used[size_t(out.at[i].page)], out.at[i].y + sizes[i].second + pad);
    for (size_t p = 0; p < used.size(); ++p)
        out.pageSizes[p].second = used[p];
    return out;
}

namespace {
// The padding around a picture repeats its edge (or wraps round, for pictures that tile), so
// filtering at its border never picks up a neighbour.
void copyPadded(std::vector<Rgba>& page, int pageW, const Image& img, int x0, int y0, int pad,
                bool wrap) {
    for (int y = -pad; y < img.height + pad; ++y)
        for (int x = -pad; x < img.width + pad; ++x) {
            int sx = wrap ? (x + img.width) % img.width : std::clamp(x, 0, img.width - 1);
            int sy = wrap ? (y + img.height) % img.height : std::clamp(y, 0, img.height - 1);
            page[size_t(y0 + y) * size_t(pageW) + size_t(x0 + x)] = img.at(sx, sy);
        }
}

SDL_Texture* upload(SDL_Renderer* r, int w, int h, const Rgba* pixels) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
        log::error("renderer: cannot make a ", w, "x", h, " texture: ", SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, pixels, w * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

Image checker() {
    Image img(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            img.at(x, y) = ((x / 4 + y / 4) % 2) ? Rgba{0, 0, 0, 255} : Rgba{255, 0, 255, 255};
    return img;
}

std::string key(std::string_view atlas, std::string_view name) {
    return std::string(atlas) + "/" + std::string(name);
}
}  // namespace

TextureStore::TextureStore(SDL_Renderer* renderer, std::vector<PaintedArt> art, int pageSize)
    : renderer_(renderer) {
    if (pageSize <= 0) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        int maxSide = std::min(info.max_texture_width > 0 ? info.max_texture_width : 1 << 14,
                               info.max_texture_height > 0 ? info.max_texture_height : 1 << 14);
        pageSize = std::min(2048, maxSide);
    }
    std::vector<std::pair<int, int>> sizes;
    for (auto& a : art)
        sizes.push_back({a.image.width, a.image.height});
    PackedPages packed = packShelves(sizes, pageSize, kPadding);

    std::vector<std::vector<Rgba>> pixels;
    for (auto [w, h] : packed.pageSizes)
        pixels.emplace_back(size_t(w) * size_t(h));
    for (size_t i = 0; i < art.size(); ++i) {
        const PackedRect& p = packed.at[i];
        bool wrap = art[i].entry->tiles;
        copyPadded(pixels[size_t(p.page)], packed.pageSizes[size_t(p.page)].first, art[i].image,
                   p.x, p.y, kPadding, wrap);
    }
    for (size_t p = 0; p < pixels.size(); ++p)
        pages_.push_back(upload(renderer, packed.pageSizes[p].first, packed.pageSizes[p].second,
                                pixels[p].data()));

    for (size_t i = 0; i < art.size(); ++i) {
        const PackedRect& p = packed.at[i];
        auto [pw, ph] = packed.pageSizes[size_t(p.page)];
        const Image& img = art[i].image;
        Region r{pages_[size_t(p.page)],
                 float(p.x) / float(pw),
                 float(p.y) / float(ph),
                 float(p.x + img.width) / float(pw),
                 float(p.y + img.height) / float(ph),
                 img.width,
                 img.height};
        regions_[key(art[i].entry->atlas, art[i].entry->name)] = r;
    }
    // The placeholder keeps its squares sharp at any size.
    Image check = checker();
    if (SDL_Texture* t = upload(renderer, check.width, check.height, check.pixels.data())) {
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        loose_.push_back(t);
        placeholder_ = {t, 0, 0, 1, 1, check.width, check.height, true};
    }
}

TextureStore::~TextureStore() {
    for (auto* t : pages_)
        if (t) SDL_DestroyTexture(t);
    for (auto* t : loose_)
        if (t) SDL_DestroyTexture(t);
}

const Region* TextureStore::find(std::string_view atlas, std::string_view name) const {
    auto it = regions_.find(key(atlas, name));
    return it == regions_.end() ? nullptr : &it->second;
}

const Region& TextureStore::missing(std::string k) {
    if (warned_.insert(k).second)
        log::warn("renderer: no picture named '", k.substr(0, 1) == "/" ? k.substr(1) : k,
                  "'; drawing a placeholder");
    return placeholder_;
}

const Region& TextureStore::texture(std::string_view name) {
    if (auto* r = find("", name)) return *r;
    if (auto* r = find("UI", name)) return *r;
    return missing(key("", name));
}

const Region& TextureStore::sprite(std::string_view atlas, std::string_view name) {
    if (auto* r = find(atlas, name)) return *r;
    if (auto* r = find("", name)) return *r;
    return missing(key(atlas, name));
}

void TextureStore::add(const std::string& name, const Image& image) {
    SDL_Texture* t = upload(renderer_, image.width, image.height, image.pixels.data());
    if (!t) return;
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    loose_.push_back(t);
    regions_[key("", name)] = {t, 0, 0, 1, 1, image.width, image.height};
}

}  // namespace engine::sdl
