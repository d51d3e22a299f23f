#pragma once
// A look-ahead model of a runner: the character's box, vertical speed and jump state stepped
// frame by frame through a snapshot of the colliders ahead, with the runner's own frame order,
// jump and landing rules and the world's contact table. The move itself is the engine's slide
// step, so the model slides, lands and bumps exactly as the controller does. What differs
// between worlds (run speed, the grounded floor, the landing and fall tests, contacts by tag)
// comes in through SimSettings, made from the world's definition.
//
// The autoplayer tries its jump plans on it; tests give it hand-made tracks.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/physics/box2.h"
#include "platform/physics/collision_flags.h"
#include "runner/WorldDef.h"

namespace app {

struct SimSolid {
    engine::Box2 box;
    std::string tag;  // the collider's tag; ground has none the world's contacts name
    // An animated solid: its offset from `box` in each coming step (the first is step 1's);
    // the last holds after the end. Empty for a solid that stays put.
    std::vector<engine::Vec2> moves = {};
    // Inline: the model asks for every solid near the character at every step it tries.
    engine::Box2 at(int step) const {
        if (moves.empty()) return box;
        return box.moved(moves[size_t(std::clamp(step - 1, 0, int(moves.size()) - 1))]);
    }
};

struct SimWorld {
    std::vector<SimSolid> solids;
    std::vector<engine::Box2> coins;  // triggers the character collects by entering

    // Each solid's box together with every place its moves take it (see withExtents): the
    // model's step passes over what lies nowhere near the character with one test. Empty:
    // every solid is looked at.
    std::vector<engine::Box2> extents = {};
    // The coins are in order of their left edges: a step looks only at those from the first
    // not yet behind the character up to the first wholly ahead of it.
    bool coinsInOrder = false;
};
// Fills in the world's extents and puts its coins in order, once, for the many runs tried on it.
void withExtents(SimWorld& w);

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
    float groundedFloor = -1;
    float landingBelow = 0;  // the landing test of the jump-key step (the swipe's is below 0)
    bool landingInclusive = false;
    float fallLine = -13;  // for the box's centre
    bool fallAtLine = false;
    bool roofPushOnNone = true;
    bool secondStarExtends = true;
    std::vector<runner::ContactRule> contacts = {};  // first rule of the tag that holds
    float skin = 0.02f;
    float stepOffset = 0.3f;
    float dt = 1.0f / 60;

    // The world's motion numbers and contact table.
    static SimSettings of(const runner::WorldDef& world);
};

enum class SimEnd : uint8_t { Running, Fell, Hit, Stuck, Home };

// One run of the model from a start state. Solids the character defeats or picks up are taken
// out of this run only.
class RunSim {
  public:
    RunSim(const SimWorld& world, const SimBody& start, const SimSettings& s);
    RunSim(const SimWorld&, const SimBody&, SimSettings&&) = delete;  // held by reference

    // One frame: the jump key (before the move), the move with its contacts, gravity, then an
    // upward swipe ending (after the move), as the runner orders them.
    SimEnd step(bool jumpKey, bool swipeJump);
    const SimBody& body() const { return body_; }
    SimEnd end() const { return end_; }
    int steps() const { return steps_; }  // stepped so far; for an ended run, the step it ended in
    int coins() const { return coins_; }
    int defeated() const { return defeated_; }
    int powerUps() const { return powerUps_; }
    // The most that `steps` more steps can pick up, a power-up worth `powerUpWorth` coins, when
    // the run makes at most `jumpsLeft` more jumps: what is left within its reach along x (it
    // never goes back, nor faster than the run) and below the highest it can get to (as high as
    // it rises now, on the highest solid in reach, and with each jump left).
    int gainWithin(int steps, int powerUpWorth, int jumpsLeft = 2) const;

  private:
    void jumpRule();
    void landingRule(bool jumpKeyStep);
    int role(uint32_t solid);
    void contact(uint32_t solid, engine::CollisionFlags before);
    void apply(runner::Outcome o, uint32_t solid, engine::CollisionFlags before);

    const SimWorld& world_;
    const SimSettings& s_;
    SimBody body_;
    int steps_ = 0;
    // Per solid; what it is to the runner is found on its first contact. Copying a run (the
    // autoplayer does, for plans that share their start) copies these and the coins taken.
    struct Mark {
        uint8_t gone = 0;
        int8_t role;
    };
    std::vector<Mark> marks_;
    std::vector<uint8_t> taken_;  // per coin
    SimEnd end_ = SimEnd::Running;
    int coins_ = 0, defeated_ = 0, powerUps_ = 0, pushing_ = 0;
    // Coins before this one lie behind `coinsBehind_` (the swept left edge they were passed
    // at); the character does not go back, but a step that did would look at all again.
    uint32_t firstCoin_ = 0;
    float coinsBehind_ = -std::numeric_limits<float>::infinity();
};

}  // namespace app
