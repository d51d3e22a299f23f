#pragma once
// The audio of the engine: the sound library, the mixer and a backend, and a frame hook that
// hands the sources' volumes to the mixer and lets the backend move on.

#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/mixer.h"
#include "platform/core/engine.h"

namespace engine {

class AudioSource;

class AudioSystem {
  public:
    AudioSystem(Engine& engine, std::shared_ptr<Mixer> mixer,
                std::unique_ptr<AudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioClips& clips() { return AudioClips::of(engine_); }
    Mixer& mixer() { return *mixer_; }
    AudioBackend& backend() { return *backend_; }
    void frame();

    // Sources join while they are enabled on an active object.
    void add(AudioSource* s);
    void remove(AudioSource* s);

  private:
    Engine& engine_;
    std::shared_ptr<Mixer> mixer_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
};

// Provides the game's sound library (made now unless already there), a mixer and the backend
// (the null one when none is given), and runs the audio system after every update.
void attachAudio(Engine& engine, std::unique_ptr<AudioBackend> backend = nullptr);
void registerAudioComponents();

}  // namespace engine
