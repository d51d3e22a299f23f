#pragma once
// The painted art kept on disk between runs, so that a start paints nothing: one file in the
// user's cache folder, named by the art's version (the rows of the art table, the program
// file that paints them and the fonts they use), with a checksum over all of it. A file that
// is missing, of another version, cut short or damaged is painted anew and written again.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/art.h"

namespace engine::sdl {

// $XDG_CACHE_HOME/plimbo, else ~/.cache/plimbo; empty when neither can be told.
std::filesystem::path defaultCacheDir();

// Changes with any row of the art table, the program file and the fonts.
uint64_t artVersion();

// The art as a file of this version holds it, or nullopt with the reason.
std::optional<std::vector<PaintedArt>> loadArt(const std::filesystem::path& file, uint64_t version,
                                               std::string* why = nullptr);
// Written whole to a temporary file first, then renamed over the old one.
bool saveArt(const std::filesystem::path& file, uint64_t version,
             const std::vector<PaintedArt>& art, std::string* why = nullptr);

// The art from the cache in `dir` when it holds this version, else painted (on `threads`
// threads); then `stale` is set and saveCachedArt writes it there for the next start. An empty
// dir paints without caching.
std::vector<PaintedArt> cachedArt(const std::filesystem::path& dir, int threads = 0,
                                  bool* stale = nullptr);
// Writes painted art into the cache in `dir`, in place of any other version.
void saveCachedArt(const std::filesystem::path& dir, const std::vector<PaintedArt>& art);

}  // namespace engine::sdl
