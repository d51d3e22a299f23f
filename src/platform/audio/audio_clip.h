#pragma once
// A sound: mono float PCM at 44100 Hz, made by code. Its length is known from the start; its
// samples are made the first time something asks for them (a device that plays them, or
// AudioClips::prepare ahead of that), so a run without sound output never makes any.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    static constexpr int kSampleRate = 44100;
    using Maker = std::function<std::vector<float>()>;

    // A clip whose samples are there already.
    AudioClip(std::string name, std::vector<float> samples);
    // A clip of `frames` samples that `make` makes on first use (it must make that many).
    AudioClip(std::string name, size_t frames, Maker make);

    std::string name;

    size_t frames() const { return frames_; }
    double duration() const { return double(frames_) / kSampleRate; }
    // Made now if not yet, once, whichever thread asks first; the others wait for it.
    const std::vector<float>& samples() const;
    bool made() const { return lazy_->made.load(std::memory_order_acquire); }

  private:
    struct Lazy {
        std::once_flag once;
        Maker make;
        std::vector<float> samples;
        std::atomic<bool> made{false};
    };
    size_t frames_;
    std::shared_ptr<Lazy> lazy_;  // shared by copies, so a copy is made once too
};

}  // namespace engine
