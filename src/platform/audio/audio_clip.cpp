/*
 * Keeps a clip's samples in state that its copies share, behind a once-flag: they are stored at
 * construction or made by the first samples() call, and later calls get the same buffer.
 */
#include "platform/audio/audio_clip.h"

#include "platform/core/log.h"

namespace engine {

AudioClip::AudioClip(std::string n, std::vector<float> samples)
    : name(std::move(n)), frames_(samples.size()), lazy_(std::make_shared<Lazy>()) {
    lazy_->samples = std::move(samples);
    // Uses up the flag, so samples() never calls the empty maker.
    std::call_once(lazy_->once, [] {});
    lazy_->made = true;
}

AudioClip::AudioClip(std::string n, size_t frames, Maker make)
    : name(std::move(n)), frames_(frames), lazy_(std::make_shared<Lazy>()) {
    lazy_->make = std::move(make);
}

const std::vector<float>& AudioClip::samples() const {
    std::call_once(lazy_->once, [this] {
        lazy_->samples = lazy_->make();
        // The length the mixer has been counting with holds, whatever the maker did.
        if (lazy_->samples.size() != frames_) {
            log::error("sound \"", name, "\": made ", lazy_->samples.size(), " samples, not ",
                       frames_);
            lazy_->samples.resize(frames_, 0.0f);
        }
        lazy_->make = nullptr;
        // Pairs with the acquire in made(): a thread that sees true also sees the finished
        // samples.
        lazy_->made.store(true, std::memory_order_release);
    });
    return lazy_->samples;
}

}  // namespace engine
