#pragma once
// A source of sound on a scene object ("AudioSource" in scene files):
//     {"type": "AudioSource", "clip": "Bg", "loop": true, "volume": 0.8, "playOnAwake": false,
//      "mute": false}
// Clips are named from the game's sound library. Every sound started is recorded in the
// engine's diagnostics with its volume. Volume, loop and mute apply to sounds already playing
// from the next frame on. A disabled source falls silent.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
  public:
    float volume = 1;  // 0..1
    bool loop = false;
    bool playOnAwake = false;  // plays its clip whenever it is enabled
    bool mute = false;

    void configure(Config& c) override;
    void onEnable() override;
    void onDisable() override;

    const std::string& clipName() const { return clipName_; }
    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    // Changing the clip stops the one playing. An unknown name is logged once and leaves none.
    void setClip(std::string_view name);

    // Plays the clip from its start (again, when it is already playing).
    void play();
    // Stops the clip and every one-shot of this source.
    void stop();
    // Plays a clip once over whatever plays, at volume × volumeScale.
    void playOneShot(std::string_view clipName, float volumeScale = 1);
    // True while the clip or a one-shot of this source is sounding.
    bool isPlaying() const;

    float effectiveVolume() const;
    uint64_t owner() const { return owner_; }

  private:
    AudioSystem* system();
    void report(const std::string& key, const std::string& message);
    void startVoice(const std::shared_ptr<const AudioClip>& clip, float scale, bool main);

    std::string clipName_;
    std::shared_ptr<const AudioClip> clip_;
    uint64_t owner_ = 0;
    uint64_t voice_ = 0;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
