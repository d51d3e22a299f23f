#pragma once
// The game's sounds, made by code: one short sound for each event of the sound board, the
// leaderboard click and the looping menu tune.

#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

// Every clip of the game, in a fixed order, the same on every run. Their lengths are found
// now (in well under a millisecond); their samples are made on first use.
std::vector<AudioClip> makeGameSounds();

// The menu tune "Bg": a seamless loop of half a minute, made on first use.
AudioClip makeMenuMusic();

}  // namespace engine
