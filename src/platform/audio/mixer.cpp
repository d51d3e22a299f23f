/*
 * Keeps a list of voices, each a position in a shared clip, and moves them on by mixing samples or
 * by counting time alone. start() adds a voice; it leaves through stop(), stopOwner() or its own
 * end in mix() or advance(). Public methods take the lock themselves, and move() expects its
 * caller to hold it. Ids count up from 1, which leaves 0 to mean none.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

uint64_t Mixer::newOwner() {
    std::lock_guard lock(mu_);
    return nextOwner_++;
}

Mixer::VoiceId Mixer::start(Start s) {
    // Every listed voice therefore has at least one frame; with none, the wrap in move() would
    // divide by zero and mix() would read past the samples.
    if (!s.clip || s.clip->frames() == 0) return 0;
    std::lock_guard lock(mu_);
    VoiceId id = nextVoice_++;
    voices_.push_back({id, s.owner, std::move(s.clip), 0, s.volume, s.scale, s.loop, s.main});
    return id;
}

void Mixer::stop(VoiceId voice) {
    std::lock_guard lock(mu_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void Mixer::stopOwner(uint64_t owner) {
    std::lock_guard lock(mu_);
    std::erase_if(voices_, [&](const Voice& v) { return v.owner == owner; });
}

bool Mixer::playing(VoiceId voice) const {
    std::lock_guard lock(mu_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.id == voice; });
}

bool Mixer::ownerPlaying(uint64_t owner) const {
    std::lock_guard lock(mu_);
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.owner == owner; });
}

void Mixer::setOwner(uint64_t owner, float volume, bool loop) {
    std::lock_guard lock(mu_);
    for (auto& v : voices_)
        if (v.owner == owner) {
            v.volume = volume;
            if (v.main) v.loop = loop;
        }
}

size_t Mixer::voiceCount() const {
    std::lock_guard lock(mu_);
    return voices_.size();
}

// With a length of 100, position 90 and 20 frames, a looping voice lands on 10; any other sets
// ended and keeps its position at 90.
void Mixer::move(Voice& v, size_t frames, bool& ended) const {
    const size_t len = v.clip->frames();
    if (v.loop) {
        v.position = (v.position + frames) % len;
    } else if (v.position + frames >= len) {
        ended = true;
    } else {
        v.position += frames;
    }
}

void Mixer::mix(float* out, size_t frames) {
    std::fill(out, out + frames * kChannels, 0.0f);
    std::lock_guard lock(mu_);
    for (auto& v : voices_) {
        const size_t len = v.clip->frames();
        // A sound still being made (AudioClips::prepare) is silent until it is there: this
        // thread must not stop to make it.
        if (!v.clip->made()) {
            bool ended = false;
            move(v, frames, ended);
            // move() leaves the position alone at the end, so it is set here for the erase below
            // to find.
            if (ended) v.position = len;
            continue;
        }
        const float gain = v.volume * v.scale;
        const float* src = v.clip->samples().data();
        size_t pos = v.position;
        for (size_t i = 0; i < frames; ++i) {
            float s = src[pos] * gain;
            out[i * kChannels] += s;
            out[i * kChannels + 1] += s;
            if (++pos == len) {
                if (!v.loop) break;
                pos = 0;
            }
        }
        v.position = pos;  // == len marks a voice that has ended
    }
    std::erase_if(voices_, [](const Voice& v) { return v.position >= v.clip->frames(); });
    // Clamped after the sum, not per voice, so voices of opposite sign can still cancel.
    for (size_t i = 0; i < frames * kChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void Mixer::advance(double seconds) {
    std::lock_guard lock(mu_);
    // The fraction is carried over: frames of 1/144 s are 306.25 samples each, so three of them
    // move 306 and the fourth 307.
    pendingFrames_ += std::max(0.0, seconds) * kSampleRate;
    // A hair of tolerance: 60 frames of 1/60 s make exactly one second of samples.
    auto frames = size_t(std::floor(pendingFrames_ + 1e-6));
    // The tolerance can round up past the sum, which would leave a tiny negative rest.
    pendingFrames_ = std::max(0.0, pendingFrames_ - double(frames));
    if (frames == 0) return;
    std::erase_if(voices_, [&](Voice& v) {
        bool ended = false;
        move(v, frames, ended);
        return ended;
    });
}

}  // namespace engine
