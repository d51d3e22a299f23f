#pragma once
// The level map: the whole base-world level as one run met it, in one long picture. Recorded
// frame by frame while the autoplayer plays: every placement of every platform (where it lay,
// from when to when, whether the run met it), its ground, obstacles (by tag, and whether they
// were beaten), coins, roofs and power-ups, the gaps, the goal, the dragon, and the runner's
// path with its jumps. Under the track, one row per platform shows its placements.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/box2.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

class Autoplayer;

class LevelMap {
  public:
    enum class Kind : uint8_t {
        Ground,
        Tree,
        Killer,
        Cactus,
        Roof,
        LowerRoof,
        Home,
        Coin,
        Star,
        Gun,
        Heart,
        Gap
    };

    struct Item {
        engine::Box2 box;
        Kind kind = Kind::Ground;
        bool gone = false;  // beaten, collected
        engine::GameObject* object = nullptr;
    };
    struct Placement {
        int platform = -1;  // 0 for A ...; -1 for the scene's fixed objects
        float x = 0;
        int64_t from = 0, to = 0;  // frames
        bool met = false;          // the runner passed over it while it lay there
        std::vector<Item> items;
    };

    explicit LevelMap(engine::Engine& e) : e_(e) {}

    // Call after every frame.
    void record();
    // Draws the map with the run's path; throws std::runtime_error naming the file on failure.
    void write(const std::string& file, const Autoplayer& run) const;

    const std::vector<Placement>& placements() const { return placements_; }

  private:
    void snapshot(Placement& p, engine::GameObject& root) const;
    void update(Placement& p) const;

    engine::Engine& e_;
    int64_t frame_ = 0;
    std::vector<Placement> placements_;
    std::vector<int> open_;  // per platform, index of its current placement
    int fixed_ = -1, gapB_ = -1;
    std::vector<float> camera_;  // per frame
    float runnerX_ = 0;
    bool haveRunner_ = false;
};

}  // namespace app
