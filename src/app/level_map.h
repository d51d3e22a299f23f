#pragma once
// The level map: a whole level of any world as one run met it, in one long picture. Recorded
// frame by frame while the autoplayer plays: every placement of every platform (where it lay,
// from when to when, whether the run met it), its ground, obstacles (by tag, whether they were
// beaten, and how far their clips carry them), coins, roofs and power-ups, every placement of
// every gap piece, the goal, the scene's fixed pieces, and the runner's path with its jumps.
// Under the track, one row per platform shows its placements.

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
        Obst1,  // beaten from the air
        Obst2,  // kills unless star power is on
        Obst3,  // every other obstacle tag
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
        engine::Box2 reach{};  // where its clips carry it (the box itself when it stays put)
    };
    static constexpr int kFixed = -1, kGap = -2;
    struct Placement {
        int platform = kFixed;  // 0 for A ...; kFixed for the scene's fixed objects, kGap
        int gap = -1;           // the gap piece (0 for A ...) of a kGap placement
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
    // A new placement when the object has moved since its open one.
    void follow(int& open, float x, Placement fresh);

    engine::Engine& e_;
    int64_t frame_ = 0;
    std::vector<Placement> placements_;
    std::vector<int> open_;     // per platform, index of its current placement
    std::vector<int> openGap_;  // per gap piece
    int fixed_ = -1;
    int platformRows_ = 0;
    std::vector<float> camera_;  // per frame
    float runnerX_ = 0;
    bool haveRunner_ = false;
};

}  // namespace app
