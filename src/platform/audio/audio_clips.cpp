/*
 * Keeps the sounds in a map and hands them out as shared pointers, so a clip replaced there lives
 * on while a source or voice still holds it. of() builds the library on the first request and
 * provides it to the engine; prepare() then makes the samples on a thread that the destructor
 * waits for.
 */
#include "platform/audio/audio_clips.h"

#include <algorithm>

#include "platform/audio/sound_bank.h"
#include "platform/core/engine.h"

namespace engine {

AudioClips::AudioClips(std::vector<AudioClip> clips) {
    for (auto& c : clips)
        add(std::move(c));
}

std::shared_ptr<AudioClips> AudioClips::makeGameClips() {
    return std::make_shared<AudioClips>(makeGameSounds());
}

AudioClips& AudioClips::of(Engine& engine) {
    if (auto* clips = engine.service<AudioClips>()) return *clips;
    auto clips = makeGameClips();
    engine.provide<AudioClips>(clips);
    return *clips;
}

AudioClips::~AudioClips() {
    if (preparing_.joinable()) preparing_.join();
}

void AudioClips::prepare() {
    if (preparing_.joinable()) return;
    std::vector<std::shared_ptr<const AudioClip>> all;
    for (auto& [n, c] : clips_)
        all.push_back(c);
    // The long menu tune first: the menu plays it as soon as it shows.
    std::stable_sort(all.begin(), all.end(),
                     [](auto& a, auto& b) { return a->frames() > b->frames(); });
    // The thread has its own list of pointers, so a later add() can change the map meanwhile.
    preparing_ = std::thread([all = std::move(all)] {
        for (auto& c : all)
            c->samples();
    });
}

void AudioClips::add(AudioClip clip) {
    // Copied first: the assignment below evaluates its right side, which moves the clip away,
    // before the key.
    std::string name = clip.name;
    clips_[name] = std::make_shared<const AudioClip>(std::move(clip));
}

std::shared_ptr<const AudioClip> AudioClips::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> AudioClips::names() const {
    std::vector<std::string> out;
    for (auto& [n, c] : clips_)
        out.push_back(n);
    return out;
}

}  // namespace engine
