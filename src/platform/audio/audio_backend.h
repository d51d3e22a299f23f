#pragma once
// Where the mix goes. A device backend (the desktop front end's) pulls Mixer::mix() from its
// own audio thread between open() and close(); the null backend has no device and only moves
// the voices on with the real frame time, so sounds still end when they are over.

#include "platform/audio/mixer.h"

namespace engine {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // A device that plays the samples (the null backend only counts time): the game's sounds
    // are made for it ahead of their first playing.
    virtual bool wantsSamples() const { return false; }
    virtual void open(Mixer&) {}
    // Once a frame on the main thread, with the real (unscaled) frame time.
    virtual void frame(Mixer&, double /*seconds*/) {}
    // Called before the mixer goes away: stop pulling from it.
    virtual void close() {}
};

class NullAudioBackend final : public AudioBackend {
  public:
    const char* name() const override { return "null"; }
    void frame(Mixer& mixer, double seconds) override { mixer.advance(seconds); }
};

}  // namespace engine
