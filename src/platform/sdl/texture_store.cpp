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
// Textures are ARGB8888, the software renderer's own layout: its blits then copy instead of
// converting every pixel of every frame.
uint32_t packed(Rgba p) {
    return uint32_t(p.a) << 24 | uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | uint32_t(p.b);
}

// The padding around a picture repeats its edge, so filtering at its border never picks up a
// neighbour. A picture drawn repeated side by side wraps round left and right instead, so its
// copies join without a seam; up and down it still repeats its edge (nothing is repeated that
// way, and its bottom row must not bleed into its top edge: a dark line across the sky).
void copyPadded(uint8_t* pixels, int pitch, const Image& img, int x0, int y0, int pad, bool wrap) {
    const int w = img.width, h = img.height;
    for (int y = -pad; y < h + pad; ++y) {
        int sy = std::clamp(y, 0, h - 1);
        const Rgba* src = &img.pixels[size_t(sy) * size_t(w)];
        auto* dst = reinterpret_cast<uint32_t*>(pixels + ptrdiff_t(y0 + y) * pitch) + x0;
        for (int x = 0; x < w; ++x)
            dst[x] = packed(src[x]);
        for (int i = 1; i <= pad; ++i) {
            dst[-i] = packed(wrap ? src[(w - i % w) % w] : src[0]);
            dst[w - 1 + i] = packed(wrap ? src[(i - 1) % w] : src[w - 1]);
        }
    }
}

// A texture written in place: pictures go straight into its memory, with no staging copy.
struct Upload {
    SDL_Texture* texture = nullptr;
    uint8_t* pixels = nullptr;
    int pitch = 0;

    Upload(SDL_Renderer* r, int w, int h) {
        texture = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        void* p = nullptr;
        if (!texture || SDL_LockTexture(texture, nullptr, &p, &pitch) != 0) {
            log::error("renderer: cannot make a ", w, "x", h, " texture: ", SDL_GetError());
            if (texture) SDL_DestroyTexture(texture);
            texture = nullptr;
            return;
        }
        pixels = static_cast<uint8_t*>(p);
    }
    SDL_Texture* finish(SDL_ScaleMode scale) {
        if (!texture) return nullptr;
        SDL_UnlockTexture(texture);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, scale);
        return texture;
    }
};

// A page goes up straight from the copy kept in memory: no staging buffer to fill first.
SDL_Texture* makePage(SDL_Renderer* r, const uint32_t* pixels, int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t || SDL_UpdateTexture(t, nullptr, pixels, w * 4) != 0) {
        log::error("renderer: cannot make a ", w, "x", h, " texture: ", SDL_GetError());
        if (t) SDL_DestroyTexture(t);
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

SDL_Texture* upload(SDL_Renderer* r, const Image& img, SDL_ScaleMode scale) {
    Upload u(r, img.width, img.height);
    if (!u.texture) return nullptr;
    copyPadded(u.pixels, u.pitch, img, 0, 0, 0, false);
    return u.finish(scale);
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

// The key of a picture looked up every frame, made in place: no allocation for a name of the
// usual length (a frame asks for a few dozen pictures by name).
class KeyView {
  public:
    KeyView(std::string_view atlas, std::string_view name) {
        const size_t n = atlas.size() + 1 + name.size();
        if (n > sizeof buffer_) {
            long_ = key(atlas, name);
            view_ = long_;
            return;
        }
        std::copy(atlas.begin(), atlas.end(), buffer_);
        buffer_[atlas.size()] = '/';
        std::copy(name.begin(), name.end(), buffer_ + atlas.size() + 1);
        view_ = {buffer_, n};
    }
    KeyView(const KeyView&) = delete;  // the view points into this one's buffer
    KeyView& operator=(const KeyView&) = delete;
    std::string_view view() const { return view_; }

  private:
    char buffer_[128];
    std::string long_;
    std::string_view view_;
};
}  // namespace

int pageSizeFor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    int maxSide = std::min(info.max_texture_width > 0 ? info.max_texture_width : 1 << 14,
                           info.max_texture_height > 0 ? info.max_texture_height : 1 << 14);
    return std::min(kArtPageSize, maxSide);
}

ArtPages packArt(const std::vector<PaintedArt>& art, int pageSize) {
    ArtPages out;
    out.pageSize = pageSize;
    std::vector<std::pair<int, int>> sizes;
    for (auto& a : art)
        sizes.push_back({a.image.width, a.image.height});
    out.packed = packShelves(sizes, pageSize, TextureStore::kPadding);
    for (size_t page = 0; page < out.packed.pageSizes.size(); ++page) {
        auto [pw, ph] = out.packed.pageSizes[page];
        auto& pixels = out.pixels.emplace_back(size_t(pw) * size_t(ph), 0u);
        auto* bytes = reinterpret_cast<uint8_t*>(pixels.data());
        for (size_t i = 0; i < art.size(); ++i)
            if (out.packed.at[i].page == int(page))
                copyPadded(bytes, pw * 4, art[i].image, out.packed.at[i].x, out.packed.at[i].y,
                           TextureStore::kPadding, art[i].entry->tiles);
    }
    for (auto& a : art)
        out.pictures.push_back({a.entry, a.image.width, a.image.height});
    return out;
}

TextureStore::TextureStore(SDL_Renderer* renderer, const std::vector<PaintedArt>& art, int pageSize)
    : TextureStore(renderer, packArt(art, pageSize > 0 ? pageSize : pageSizeFor(renderer))) {}

TextureStore::TextureStore(SDL_Renderer* renderer, ArtPages art)
    : TextureStore(renderer, std::make_shared<const ArtPages>(std::move(art))) {}

TextureStore::TextureStore(SDL_Renderer* renderer, std::shared_ptr<const ArtPages> pages)
    : renderer_(renderer) {
    // The placeholder keeps its squares sharp at any size.
    placeholder_ = loose(checker());
    placeholder_.placeholder = true;
    place(std::move(pages));
}

TextureStore::TextureStore(SDL_Renderer* renderer, std::future<std::shared_ptr<const ArtPages>> art)
    : renderer_(renderer), pending_(std::move(art)) {
    placeholder_ = loose(checker());
    placeholder_.placeholder = true;
}

bool TextureStore::artReady() const {
    return !pending_.valid() ||
           pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void TextureStore::waitForArt() {
    if (!pending_.valid()) return;
    std::shared_ptr<const ArtPages> art;
    try {
        art = pending_.get();
    } catch (const std::exception& e) {
        // The game goes on with placeholders rather than end over its pictures.
        log::error("renderer: the art could not be made (", e.what(), ")");
        art_ = std::make_shared<const ArtPages>();
        return;
    }
    // A renderer that takes smaller textures than the pages gets a packing of its own.
    const int size = pageSizeFor(renderer_);
    if (art->pageSize != size) {
        log::info("renderer: textures of at most ", size, " pixels; painting the art again");
        art = std::make_shared<const ArtPages>(packArt(paintArt(), size));
    }
    place(std::move(art));
}

void TextureStore::place(std::shared_ptr<const ArtPages> pages) {
    art_ = std::move(pages);
    const ArtPages& art = *art_;
    pages_.assign(art.pixels.size(), nullptr);
    uploaded_.assign(art.pixels.size(), false);
    for (size_t i = 0; i < art.pictures.size(); ++i) {
        const PackedRect& p = art.packed.at[i];
        auto [pw, ph] = art.packed.pageSizes[size_t(p.page)];
        const auto& pic = art.pictures[i];
        Region r{nullptr,
                 float(p.x) / float(pw),
                 float(p.y) / float(ph),
                 float(p.x + pic.width) / float(pw),
                 float(p.y + pic.height) / float(ph),
                 pic.width,
                 pic.height};
        r.pixels = art.pixels[size_t(p.page)].data() + size_t(p.y) * size_t(pw) + size_t(p.x);
        r.pitch = pw;
        r.page = p.page;
        // A picture added at run time before the art came keeps its place.
        regions_.emplace(key(pic.entry->atlas, pic.entry->name), r);
    }
}

Region TextureStore::loose(const Image& image) {
    SDL_Texture* t = upload(renderer_, image, SDL_ScaleModeNearest);
    if (!t) return {};
    loose_.push_back(t);
    const int pw = image.width + 2 * kPadding, ph = image.height + 2 * kPadding;
    auto& pixels = *loosePixels_.emplace_back(
        std::make_unique<std::vector<uint32_t>>(size_t(pw) * size_t(ph), 0u));
    copyPadded(reinterpret_cast<uint8_t*>(pixels.data()), pw * 4, image, kPadding, kPadding,
               kPadding, false);
    Region r{t, 0, 0, 1, 1, image.width, image.height};
    r.pixels = pixels.data() + size_t(kPadding) * size_t(pw) + kPadding;
    r.pitch = pw;
    r.sharp = true;
    return r;
}

TextureStore::~TextureStore() {
    for (auto* t : pages_)
        if (t) SDL_DestroyTexture(t);
    for (auto* t : loose_)
        if (t) SDL_DestroyTexture(t);
}

void TextureStore::uploadPage(int page) {
    const auto i = size_t(page);
    if (uploaded_[i]) return;
    uploaded_[i] = true;
    auto [pw, ph] = art_->packed.pageSizes[i];
    pages_[i] = makePage(renderer_, art_->pixels[i].data(), pw, ph);
    for (auto& [k, r] : regions_)
        if (r.page == page) r.texture = pages_[i];
}

bool TextureStore::uploadNextPage() {
    if (onDemand_) return false;
    if (!artReady()) return true;
    waitForArt();
    for (size_t i = 0; i < uploaded_.size(); ++i)
        if (!uploaded_[i]) {
            uploadPage(int(i));
            return true;
        }
    return false;
}

int TextureStore::pageCount() {
    waitForArt();
    return int(pages_.size());
}

const ArtPages& TextureStore::art() {
    waitForArt();
    return *art_;
}

SDL_Texture* TextureStore::page(int i) {
    waitForArt();
    uploadPage(i);
    return pages_[size_t(i)];
}

const Region* TextureStore::find(std::string_view atlas, std::string_view name) {
    waitForArt();
    auto it = regions_.find(KeyView(atlas, name).view());
    if (it == regions_.end()) return nullptr;
    if (it->second.page >= 0 && !onDemand_) uploadPage(it->second.page);
    return &it->second;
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
    Region r = loose(image);
    if (r.texture) regions_[key("", name)] = r;
}

}  // namespace engine::sdl
