#pragma once
// The game's art, made by code at start-up. Every picture is one row of a table: its name, the
// atlas it belongs to ("" for plain textures, "UI" for the UI atlas), its size in pixels and the
// painter that draws it. Sizes are known without painting, so the headless game lays out its
// immediate-mode GUI with the same numbers as the window.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/sdl/image.h"

namespace engine::sdl {

class Canvas;

enum class World { Base, Snow, Rain, Night, Beach };

struct ArtArgs {
    World world = World::Base;
    int index = 0;  // frame, level or variant number of painters that draw a family
};

using Painter = void (*)(Canvas&, const ArtArgs&);

struct ArtEntry {
    std::string name{};
    std::string atlas{};
    int width = 0, height = 0;
    Painter paint = nullptr;
    ArtArgs args{};
    bool tiles = false;  // drawn repeated side by side (tiling above 1): padding wraps round
};

const std::vector<ArtEntry>& artTable();
const ArtEntry* findArt(std::string_view atlas, std::string_view name);
// Pixel size of a plain texture, or else of a UI atlas sprite, by name.
std::optional<Vec2> artSize(std::string_view name);

struct PaintedArt {
    const ArtEntry* entry = nullptr;
    Image image;
};

// Paints every row of the table on up to `threads` threads (0: one per core it may run on).
// The result is the same on every run and machine with the same font.
std::vector<PaintedArt> paintArt(int threads = 0);
Image paintOne(const ArtEntry& entry);
// The cores this process may run on (a process pinned to a few has fewer than the machine).
int coresToRunOn();

// Font for the few pictures that carry words or numbers (button faces, level numbers).
void setArtFontDirectory(std::filesystem::path dir);
std::vector<std::filesystem::path> artFontFiles();

}  // namespace engine::sdl
