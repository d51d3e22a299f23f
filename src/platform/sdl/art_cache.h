#pragma once
// The painted art kept on disk between runs, so that a start paints nothing: one file in the
// user's cache folder, named by the art's version (the rows of the art table, the program
// file that paints them and the fonts they use), with a checksum over all of it. It holds the
// art packed into pages as they go up to the renderer, so a start only reads them in. A file
// that is missing, of another version, cut short or damaged is painted anew and written again.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/sdl/texture_store.h"

namespace engine::sdl {

// $XDG_CACHE_HOME/plimbo, else ~/.cache/plimbo; empty when neither can be told.
std::filesystem::path defaultCacheDir();

// Changes with any row of the art table, the program file and the fonts.
uint64_t artVersion();

// The packed art as a file of this version holds it, or nullopt with the reason.
std::optional<ArtPages> loadArt(const std::filesystem::path& file, uint64_t version,
                                std::string* why = nullptr);
// Written whole to a temporary file first, then renamed over the old one.
bool saveArt(const std::filesystem::path& file, uint64_t version, const ArtPages& art,
             std::string* why = nullptr);

// The packed art from the cache in `dir` when it holds this version, else painted (on
// `threads` threads) and packed; then `stale` is set and saveCachedArt writes it there for the
// next start. An empty dir paints without caching.
ArtPages cachedArt(const std::filesystem::path& dir, int threads = 0, bool* stale = nullptr);
// Writes packed art into the cache in `dir`, in place of any other version.
void saveCachedArt(const std::filesystem::path& dir, const ArtPages& art);

}  // namespace engine::sdl
