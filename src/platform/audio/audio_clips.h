#pragma once
// The game's sound library by name (an engine service). Sources refer to clips by these names.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

class Engine;

class AudioClips {
  public:
    AudioClips() = default;
    explicit AudioClips(std::vector<AudioClip> clips);
    // Every sound of the game, made now.
    static std::shared_ptr<AudioClips> makeGameClips();
    // The engine's library, made with the game's sounds on first use.
    static AudioClips& of(Engine& engine);

    // Replaces a clip of the same name.
    void add(AudioClip clip);
    std::shared_ptr<const AudioClip> find(std::string_view name) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> clips_;
};

}  // namespace engine
