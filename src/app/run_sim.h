#pragma once
// A look-ahead model of the base-world runner: the character's box, vertical speed and jump
// state stepped frame by frame through a snapshot of the colliders ahead, with the runner's own
// frame order, jump and landing rules and contact outcomes. The move itself is the engine's
// slide step, so the model slides, lands and bumps exactly as the controller does.
//
// The autoplayer tries its jump plans on it; tests give it hand-made tracks.

#include <cstdint>
#include <vector>

#include "platform/physics/box2.h"
#include "platform/physics/collision_flags.h"

namespace app {

enum class SolidKind : uint8_t {
    Ground,
    Tree,
    Killer,
    Cactus,
    Roof,
    LowerRoof,
    Home,
    Star,
    PowerUp
};

struct SimSolid {
    engine::Box2 box;
    SolidKind kind = SolidKind::Ground;
};

struct SimWorld {
    std::vector<SimSolid> solids;
    std::vector<engine::Box2> coins;  // triggers the character collects by entering
};

struct SimBody {
    engine::Box2 box;
    float vy = 0;
    int playerState = 0;  // RUNNING 1, LOWER_JUMP 2, HIGHER_JUMP 3
    engine::CollisionFlags flags = engine::CollisionFlags::None;
    float starLeft = 0;  // seconds of star power left
    bool grounded() const { return engine::has(flags, engine::CollisionFlags::Below); }
};

struct SimSettings {
    float runSpeed = 6;
    float skin = 0.02f;
    float stepOffset = 0.3f;
    float dt = 1.0f / 60;
};

enum class SimEnd : uint8_t { Running, Fell, Hit, Stuck, Home };

// One run of the model from a start state. Solids the character defeats or picks up are taken
// out of this run only.
class RunSim {
  public:
    RunSim(const SimWorld& world, const SimBody& start, const SimSettings& s = {});

    // One frame: the jump key (before the move), the move with its contacts, gravity, then an
    // upward swipe ending (after the move), as the runner orders them.
    SimEnd step(bool jumpKey, bool swipeJump);
    const SimBody& body() const { return body_; }
    SimEnd end() const { return end_; }
    int coins() const { return coins_; }
    int defeated() const { return defeated_; }
    int powerUps() const { return powerUps_; }

  private:
    void jumpRule();
    void landingRule();
    void contact(uint32_t solid, engine::CollisionFlags before);

    const SimWorld& world_;
    SimSettings s_;
    SimBody body_;
    std::vector<uint8_t> gone_;       // per solid
    std::vector<uint8_t> taken_;      // per coin
    std::vector<engine::Box2> live_;  // boxes of the solids still there
    std::vector<uint32_t> liveIndex_;
    SimEnd end_ = SimEnd::Running;
    int coins_ = 0, defeated_ = 0, powerUps_ = 0, pushing_ = 0;
};

}  // namespace app
