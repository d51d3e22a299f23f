#pragma once
// Plays named clips on its object ("Animation" in scene files):
//     {"type": "Animation", "clips": ["Anim_Treeanim"], "playAutomatically": "Anim_Treeanim"}
// One object plays one clip at a time, as in the game's original scenes: play() stops the
// component's other clips. Clips advance with the scaled frame time in the animation system's
// frame hook, only while the object is active and the component enabled.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/component.h"

namespace engine {

class Animation : public Component {
  public:
    // Played whenever the object is enabled; empty for none.
    std::string playAutomatically;

    void configure(Config& c) override;
    void onEnable() override;
    void onDisable() override;

    // Adds a clip from data/clips. Throws SceneError when it is missing or broken.
    void addClip(std::string_view name);
    bool hasClip(std::string_view name) const { return find(name) != nullptr; }
    std::vector<std::string> clipNames() const;

    // A clip already playing goes on where it is. An unknown name is logged once and ignored.
    void play(std::string_view name);
    // Stopping rewinds: the clip's time goes back to 0. The object keeps its current pose.
    void stop(std::string_view name);
    void stop();
    bool isPlaying(std::string_view name) const;
    bool isPlaying() const;
    std::vector<std::string> playingClips() const;
    // Seconds the clip has played (wrapped for a looping clip); 0 when stopped or unknown.
    double time(std::string_view name) const;

    // Moves the playing clips on by dt scaled seconds and poses the object. A clip started since
    // the last call shows its first key without moving on. A once clip that reaches its end
    // shows its last pose, then stops.
    void advance(float dt);

  private:
    struct State {
        std::shared_ptr<const AnimationClip> clip;
        double time = 0;
        bool playing = false;
        bool fresh = false;
        // The clip's targets below the object, kept while the hierarchy stays as it was.
        std::vector<GameObject*> targets = {};
        uint64_t targetsAt = ~uint64_t{0};
        void rewind() { playing = false, fresh = false, time = 0; }
    };
    State* find(std::string_view name);
    const State* find(std::string_view name) const;
    void reportOnce(const std::string& key, const std::string& message);

    std::vector<State> states_;
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
