#pragma once
// The autoplayer: plays a level of any world with the inputs a player has. It taps the
// tap-to-run page, then looks at the colliders ahead, tries jump plans on a small model of the
// runner (RunSim, with the world's motion numbers and contact table) and swipes (first jumps)
// or presses "Jump" (second jumps) when the best plan says so, in the middle of the window of
// safe moments. A decision to wait is kept, without looking again, while the character moves
// exactly as the model foretold, until the plan's jump is due (or a few frames at most).
//
// It lives as an engine service and works at the end of every frame, in a window as headless,
// inside any script ("autoplay on"), across scene loads.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/run_sim.h"
#include "platform/core/math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine
namespace runner {
class RunnerCore;
}

namespace app {

class Game;
struct JumpWindow;
class Line;

// Where an animated obstacle can be: its box grown by the reach of the position curves of its
// clips and of its ancestors' clips (a fireball thrown from a bobbing dragon).
engine::Box2 reachOf(engine::Engine& e, engine::GameObject& o, engine::Box2 box);

// Where an animated obstacle will be in each of the next `steps` frames of `dt` seconds, as
// offsets from where it is: the clips playing on it and its ancestors go on, and a stopped clip
// starts when the world's animation window for it opens (the camera, now at `camera`, going on
// at run speed). Empty for an obstacle that stays put.
std::vector<engine::Vec2> movesOf(engine::Engine& e, engine::GameObject& o, runner::RunnerCore& r,
                                  float camera, int steps, float dt);

struct PlayResult {
    int level = 0;
    bool completed = false;
    int deaths = 0;
    int coins = 0;       // what the run added to the coin count (coins, defeats, the gun)
    double seconds = 0;  // run time from the tap to the end
    int64_t frames = 0;
};
std::string toJsonLine(const PlayResult& r);

class Autoplayer {
  public:
    // The engine's autoplayer, made and hooked to the end of every frame on first use.
    static Autoplayer& of(engine::Engine& e);
    explicit Autoplayer(engine::Engine& e);
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    // On: takes over the inputs from the next frame.
    void setEnabled(bool on);
    bool enabled() const { return enabled_; }
    // Keys only: the tap page by the activate key and every jump by the Jump key, as a keyboard
    // or gamepad player plays; else first jumps are swipes.
    void setKeysOnly(bool on) { keysOnly_ = on; }

    // The current run (a scene load starts a new one).
    bool started() const { return started_; }
    bool completed() const { return completed_; }
    int deaths() const { return deaths_; }
    int coinsGained() const;
    double runSeconds() const;
    // The character's world positions, one a frame from the tap on.
    const std::vector<engine::Vec2>& path() const { return path_; }
    // Jumps made: the character's position at each.
    const std::vector<engine::Vec2>& jumps() const { return jumps_; }
    // Frames in which it looked ahead and tried plans (the others followed a plan), and the
    // time it spent deciding, over its whole life.
    int64_t decisions() const { return decisions_; }
    double thinkingSeconds() const { return thinking_; }

    // The look-ahead, for tests: frames survived (up to 100; more when the goal is reached)
    // by a plan whose jumps take effect after the moves of steps `first` and `second` (0: the
    // jump key before the first move; -1: no such jump).
    static int survival(const SimWorld& w, const SimBody& b, const SimSettings& s, int first,
                        int second);

  private:
    void endOfFrame();
    runner::RunnerCore* character();  // the runner of the object "character"
    void newRun(runner::RunnerCore* r);
    void watch(runner::RunnerCore& r);
    void drive(runner::RunnerCore& r);
    SimWorld snapshot(runner::RunnerCore& r) const;
    // What to do when a wait is over: look again, or make the planned jump (a first jump by a
    // swipe or the Jump key, a second jump by the Jump key).
    enum class Act : uint8_t { Look, Swipe, Press, Second };
    struct Plan {
        int frames = 0;
        Act action = Act::Look;
        int survive = 0;  // what the jump must still survive when it is due
    };
    SimBody bodyOf(runner::RunnerCore& r) const;
    // True while a plan covers this frame (its jump made when due).
    bool following(const SimBody& b);
    // Keeps the plan while the run goes as foretold (the forecast made by the decision).
    void wait(Plan plan);
    void jumpNow(bool swipe);
    // Jumps now when the best window says so; else when it is due.
    Plan act(const JumpWindow& win, int survive);
    // The best pick-up among the plans as safe as running on (the no-jump run `trunk`).
    Plan jumpFor(Line& trunk, int baseGain);
    void tap();
    void press();
    void beginSwipe();
    void endSwipe();

    engine::Engine& e_;
    bool enabled_ = false;
    bool keysOnly_ = false;
    runner::RunnerCore* runner_ = nullptr;
    uint64_t character_ = 0;  // the id of the object "character"
    runner::RunnerCore* characterRunner_ = nullptr;
    SimSettings settings_;  // the world's, from the run's start
    std::string scene_;
    int64_t frame_ = 0;
    bool started_ = false, completed_ = false, down_ = false;
    int deaths_ = 0;
    int coinsAtStart_ = 0;
    int64_t startFrame_ = 0, endFrame_ = -1;
    int tapStage_ = 0;
    std::optional<int64_t> swipeEffect_;  // frame in which a started swipe jumps
    std::vector<engine::Vec2> path_, jumps_;
    int64_t waitFrom_ = -1, waitUntil_ = -1, decisions_ = 0;
    double thinking_ = 0;
    std::vector<SimBody> forecast_;  // the body after each frame from waitFrom_ on, unjumped
    Plan due_;
    bool dueNow_ = false;
};

// Plays the level of the loaded scene to its goal, a death or `giveUpSeconds` of game time;
// calls `everyFrame` after each frame.
PlayResult playLevel(Game& game, double giveUpSeconds,
                     const std::function<void()>& everyFrame = {});

}  // namespace app
