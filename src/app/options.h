#pragma once
// The command line. Every option is documented in usage(); an unknown or malformed option is
// an error that names --help.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string script;
    std::string scene;
    std::optional<int> level;
    std::optional<int64_t> frames;
    std::optional<uint64_t> seed;
    std::filesystem::path dataDir;  // empty: the user's data directory
    std::string screenshot;
    bool autoplay = false;
    std::string map;
    bool fullscreen = false;
    int windowWidth = 0, windowHeight = 0;
    bool vsync = true;
    std::vector<std::string> sets;  // KEY=VALUE
    std::string server;
};

// Throws std::invalid_argument with a message for the player.
Options parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace app
