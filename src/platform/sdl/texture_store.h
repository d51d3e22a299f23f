#pragma once
// Every picture the renderer draws, by name: the painted art packed into a few atlas pages (so
// a frame costs about one draw call per page), plus textures added at run time. A name that
// does not exist gives the magenta/black placeholder and is logged once, never an error.
// The art may still be on its way (read or painted on another thread): it is waited for when a
// picture is first asked for. A page goes up to the renderer when a picture of it is first asked
// for, or with uploadNextPage: the start's first frames (the splash view) need none of them.

#include <SDL2/SDL.h>

#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/art.h"

namespace engine::sdl {

// Where a picture lives: a texture and its rectangle there in texture coordinates (0..1, from
// the top-left corner, as SDL samples them).
struct Region {
    SDL_Texture* texture = nullptr;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    int width = 0, height = 0;  // pixels of the picture itself
    bool placeholder = false;
    // The picture's top-left pixel in a copy kept in memory (ARGB, `pitch` pixels a row, with
    // the store's padding around it), for drawing from copies made at the drawn size. Null for
    // textures that have no such copy (text).
    const uint32_t* pixels = nullptr;
    int pitch = 0;
    bool sharp = false;  // sampled nearest, never filtered (the placeholder, run-time pictures)
    int page = -1;       // the art page it lies on; -1: a texture of its own
};

// Packs rectangles into pages with shelves (tallest first). Returns per item the page index and
// the position; items larger than a page get a page of their own size.
struct PackedRect {
    int page = 0, x = 0, y = 0;
};
struct PackedPages {
    std::vector<PackedRect> at;
    std::vector<std::pair<int, int>> pageSizes;
};
PackedPages packShelves(const std::vector<std::pair<int, int>>& sizes, int pageSize, int padding);

// The art packed into pages in memory, ready to upload; made on any thread.
struct ArtPages {
    struct Picture {
        const ArtEntry* entry;
        int width, height;
    };
    int pageSize = 0;
    PackedPages packed;
    std::vector<std::vector<uint32_t>> pixels;  // per page, ARGB
    std::vector<Picture> pictures;              // in the order of packed.at
};
constexpr int kArtPageSize = 2048;
ArtPages packArt(const std::vector<PaintedArt>& art, int pageSize = kArtPageSize);
// The page size for this renderer: kArtPageSize unless it allows less.
int pageSizeFor(SDL_Renderer* renderer);

class TextureStore {
  public:
    static constexpr int kPadding = 2;

    // Packs and uploads the art. pageSize 0: as large as the renderer allows, at most 2048.
    TextureStore(SDL_Renderer* renderer, const std::vector<PaintedArt>& art, int pageSize = 0);
    // Uploads art packed beforehand (shared: the art cache may be writing it meanwhile).
    TextureStore(SDL_Renderer* renderer, ArtPages art);
    TextureStore(SDL_Renderer* renderer, std::shared_ptr<const ArtPages> art);
    // Art that another thread is still reading or painting.
    TextureStore(SDL_Renderer* renderer, std::future<std::shared_ptr<const ArtPages>> art);
    ~TextureStore();
    TextureStore(const TextureStore&) = delete;
    TextureStore& operator=(const TextureStore&) = delete;

    // A plain texture ("player", "base_sky"); falls back to a sprite of the "UI" atlas.
    const Region& texture(std::string_view name);
    // A sprite of a named atlas ("UI", "pause_play"); falls back to a plain texture.
    const Region& sprite(std::string_view atlas, std::string_view name);
    const Region* find(std::string_view atlas, std::string_view name);

    // A picture made at run time (tests, the host's own pictures). Replaces one of that name.
    void add(const std::string& name, const Image& image);

    // Pictures drawn from their pixels in memory (the software renderer's sized copies) need no
    // page on the renderer: a page then goes up only when SDL itself draws from it (page()),
    // and none ahead of that. Region::texture stays null for pictures on pages not up yet.
    void uploadOnlyWhenDrawn() { onDemand_ = true; }

    int pageCount();
    // Uploads one page not yet asked for, unless the art has not come yet; false when all are
    // up.
    bool uploadNextPage();
    // The packed art as uploaded.
    const ArtPages& art();
    SDL_Texture* page(int i);

  private:
    bool artReady() const;
    void waitForArt();
    void place(std::shared_ptr<const ArtPages> art);
    void uploadPage(int page);
    const Region& missing(std::string key);
    Region loose(const Image& image);
    SDL_Renderer* renderer_;
    std::vector<SDL_Texture*> pages_;  // null until uploaded
    std::vector<bool> uploaded_;
    std::future<std::shared_ptr<const ArtPages>> pending_;
    std::shared_ptr<const ArtPages> art_;                              // what each page holds, ARGB
    std::vector<std::unique_ptr<std::vector<uint32_t>>> loosePixels_;  // padded, as pages
    std::vector<SDL_Texture*> loose_;
    std::map<std::string, Region, std::less<>> regions_;  // key: atlas + '/' + name
    Region placeholder_;
    bool onDemand_ = false;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace engine::sdl
