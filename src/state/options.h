#pragma once
// The player's options, stored settings that several parts of the game read: the sound board
// (music and effects volume), the desktop window (fullscreen, vsync, window size), the rain
// world (reduce motion). Each is an int within its range; a missing key is its default and a
// stored value out of range or of the wrong kind is reported once and read as the default.
// (The key bindings are the key bindings' own settings: platform/ui/key_bindings.h.)

#include <string>

namespace engine {
class Settings;
}

namespace options {

struct Option {
    const char* key;
    int fallback, lowest, highest;
    int step;  // what the options page's - and + buttons change
};

inline constexpr Option kMusic{"opt_music", 100, 0, 100, 10};       // percent
inline constexpr Option kEffects{"opt_effects", 100, 0, 100, 10};   // percent
inline constexpr Option kFullscreen{"opt_fullscreen", 0, 0, 1, 1};  // 1 fullscreen
inline constexpr Option kVsync{"opt_vsync", 1, 0, 1, 1};            // 1 waits for the display
inline constexpr Option kWindowSize{"opt_window_size", 100, 50, 200, 25};  // percent of 1280x720
inline constexpr Option kReduceMotion{"opt_reduce_motion", 0, 0, 1, 1};    // 1 no flashes

int read(const engine::Settings& prefs, const Option& o);
// Stores the value brought into the option's range.
void write(engine::Settings& prefs, const Option& o, int value);
// Whether the player ever set it (a window size given on the command line wins otherwise).
bool stored(const engine::Settings& prefs, const Option& o);

}  // namespace options
