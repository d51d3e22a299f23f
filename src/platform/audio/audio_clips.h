#pragma once
// The game's sound library by name (an engine service). Sources refer to clips by these names.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

class Engine;

class AudioClips {
  public:
    AudioClips() = default;
    AudioClips(const AudioClips&) = delete;
    AudioClips& operator=(const AudioClips&) = delete;
    explicit AudioClips(std::vector<AudioClip> clips);
    // Every sound of the game, made now.
    static std::shared_ptr<AudioClips> makeGameClips();
    // The engine's library, made with the game's sounds on first use.
    static AudioClips& of(Engine& engine);

    // Replaces a clip of the same name.
    void add(AudioClip clip);
    // Makes the samples of every clip on a thread of its own, for a device that will play
    // them: the first sound played does not wait for its making. Once; joined on destruction.
    void prepare();
    ~AudioClips();
    std::shared_ptr<const AudioClip> find(std::string_view name) const;
    std::vector<std::string> names() const;

  private:
    std::thread preparing_;
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine
