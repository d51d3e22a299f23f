#pragma once
// Mixes every playing voice into interleaved stereo floats, independent of any audio device.
// The main thread starts and stops voices while an audio thread may pull mix() at the same
// time: one small lock guards the voices, and no game code ever sees it.
//
// A voice belongs to an owner (an audio source); its gain is the owner's volume times its own
// scale, so a source's volume change reaches its one-shots too.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

class Mixer {
  public:
    static constexpr int kChannels = 2;
    static constexpr int kSampleRate = AudioClip::kSampleRate;
    using VoiceId = uint64_t;

    struct Start {
        std::shared_ptr<const AudioClip> clip;
        uint64_t owner = 0;
        float volume = 1;  // the owner's volume
        float scale = 1;   // this voice's own factor (a one-shot's volume scale)
        bool loop = false;
        bool main = false;  // the owner's own clip (not a one-shot): follows its loop flag
    };

    uint64_t newOwner();
    VoiceId start(Start s);
    void stop(VoiceId voice);
    void stopOwner(uint64_t owner);
    bool playing(VoiceId voice) const;
    bool ownerPlaying(uint64_t owner) const;
    // A source's current volume and loop flag, for all its voices.
    void setOwner(uint64_t owner, float volume, bool loop);
    size_t voiceCount() const;

    // Writes `frames` interleaved stereo frames (the sum of the voices, clamped to [-1, 1]) and
    // moves the voices on; a voice that ends is dropped, a looping one wraps.
    void mix(float* out, size_t frames);
    // Moves the voices on by real seconds without mixing (no audio device).
    void advance(double seconds);

  private:
    struct Voice {
        VoiceId id;
        uint64_t owner;
        std::shared_ptr<const AudioClip> clip;
        size_t position = 0;  // next sample
        float volume, scale;
        bool loop, main;
    };
    void move(Voice& v, size_t frames, bool& ended) const;

    mutable std::mutex mu_;
    std::vector<Voice> voices_;
    VoiceId nextVoice_ = 1;
    uint64_t nextOwner_ = 1;
    double pendingFrames_ = 0;  // the part of a frame that advance() still owes
};

}  // namespace engine
