#pragma once
// The sound card: an SDL audio device (32-bit float, 44100 Hz, stereo or mono) whose callback
// pulls samples from the mixer. Without a device the game runs silent and says so once; a mixer
// that throws is silence, reported once.

#include <SDL2/SDL.h>

#include <atomic>
#include <functional>
#include <mutex>

namespace engine::sdl {

struct AudioOptions {
    int rate = 44100;
    int channels = 2;
    int bufferFrames = 1024;
};

class AudioOutput {
  public:
    // Fills `frames` frames of `channels` interleaved samples. Runs on SDL's audio thread.
    using Source = std::function<void(float* interleaved, int frames, int channels)>;
    explicit AudioOutput(Source source = {}, AudioOptions options = {});
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool isOpen() const { return device_ != 0; }
    int rate() const { return rate_; }
    int channels() const { return channels_; }
    void setSource(Source source);
    void setPaused(bool paused);

  private:
    static void callback(void* self, Uint8* stream, int bytes);
    SDL_AudioDeviceID device_ = 0;
    int rate_ = 0, channels_ = 0;
    bool ownsAudio_ = false;
    std::mutex lock_;  // guards source_ against the audio thread
    Source source_;
    std::atomic<bool> saidFailure_{false};  // a failing mixer is reported once, not every buffer
};

}  // namespace engine::sdl
