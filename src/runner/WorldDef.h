#pragma once
// A world as data: the scene objects a runner binds, its level table, its recycling rules, its
// contact outcomes and its obstacle animation, plus the few numbers in which worlds differ. The
// runner core (RunnerCore) reads these tables; a world class adds only what no table can say.
//
// Objects are named by their scene names. Platforms and gaps are addressed by letter ('A' is
// the first name in the list), obstacles by their index in `obstacles`.

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace runner {

constexpr float kNoGate = -std::numeric_limits<float>::infinity();

// Where an obstacle goes when its platform is reused: collider on, local position, local scale,
// its clip played unless it is already playing.
struct ObstacleDef {
    const char* name = nullptr;  // the obstacle (its collider, scale and clip)
    engine::Vec3 position{};     // local position of `positionOf` (the obstacle itself)
    engine::Vec3 scale{};
    const char* clip = nullptr;        // played on restore; none for null
    const char* positionOf = nullptr;  // a group placed instead of the obstacle ("Yati")
};

// A platform behind the camera by more than `behind` is reused at the stored x of `ref` (a
// platform letter) or of `refGap` (a gap letter, by local x) plus `offset`.
struct PlatformRule {
    int level = 0;
    char platform = 0;
    float behind = 0;
    char ref = 0;
    char refGap = 0;
    float offset = 0;
    bool zeroZ = false;  // the reused platform's local z becomes 0 (else kept)
    // Obstacles restored first; nullopt takes the platform's own group (`platformGroups`).
    std::optional<std::vector<int>> resets = std::nullopt;
};

// A gap behind by more than `behind` (by its local x) moves to platform `ref` + offset.
struct GapRule {
    int level = 0;
    char gap = 0;
    float behind = 0;
    char ref = 0;
    float offset = 0;
};

// Background scenery that cycles: the first rule whose object is behind by more than `behind`
// moves it to the stored x of `ref` + offset.
struct ChainRule {
    int object = 0;  // index into the chain's objects
    float behind = 0;
    int ref = 0;
    float offset = 0;
    int yzFrom = -1;  // takes local y and z from this object of the chain (-1: keeps its own)
};
struct SceneryChain {
    std::vector<const char*> objects = {};
    std::vector<ChainRule> rules = {};
    bool localX = false;  // positions are read as local x (else world x)
};

// One level's start layout (local positions).
struct LevelLayout {
    int level = 0;
    std::vector<float> platforms = {};  // x of A, B, ...
    std::vector<float> gaps = {};       // x of the gaps, in letter order
    std::optional<engine::Vec2> gun = std::nullopt, star = std::nullopt, heart = std::nullopt;
    float home = 0;                                // x of the goal group
    std::optional<bool> showGroup = std::nullopt;  // the world's `layoutGroup` on or off
    std::vector<std::optional<float>> gapY = {};   // a level's own y for a gap
};

enum class When { Always, Standing, NoneOrAbove };
enum class Outcome { Defeat, StarKillOrDeath, StarKillSquashOrDeath, Roof, LowerRoof, Home };

// Contacts by tag: the first rule of the tag whose condition holds decides.
struct ContactRule {
    const char* tag = nullptr;
    When when = When::Always;
    Outcome outcome = Outcome::Defeat;
};

// What a defeat does to the obstacle: stop the first of these clips that plays, squash it to
// the character's local scale plus `squash` (x, z), lower it, maybe flatten its z.
struct DefeatStyle {
    std::vector<const char*> stopClips = {};
    engine::Vec2 squash{100, -100};
    float lower = 0.5f;
    bool zeroZ = false;
};

// Obstacles animated while the camera is near: camera x minus the probe's x within (lo, hi)
// (hi included when hiInclusive), the run in play, and the level right.
struct AnimWindow {
    const char* probe = nullptr;
    std::vector<std::pair<const char*, const char*>> clips = {};  // (object, clip)
    float lo = 0, hi = 0;
    bool hiInclusive = false;
    int onlyLevel = 0;
    bool catSound = false;  // this window's nearness raises the cat sound
};

struct WorldDef {
    // The world's place, from its row of the world table (worlds/world_table.h).
    const char* scene = nullptr;  // "1stScene"
    int firstLevel = 0, lastLevel = 0;

    // Scene names of the world's own objects.
    std::vector<const char*> platforms;
    std::vector<const char*> gaps;
    const char* home = nullptr;         // the goal ("home")
    const char* background = nullptr;   // moved with the camera; null when it is recycled instead
    const char* layoutGroup = nullptr;  // switched per level (the dragon)
    bool bindStar = true;               // binds "star_power" as obj_Star

    std::vector<ObstacleDef> obstacles;
    std::vector<std::vector<int>> platformGroups;  // per platform, when rules have no list

    std::vector<LevelLayout> levels;
    float platformY = -11;
    std::vector<float> gapY;  // per gap
    float gapZ = 0.47f;
    float homeY = 0;

    std::vector<PlatformRule> platformRules;
    std::vector<GapRule> gapRules;
    std::vector<SceneryChain> scenery;
    float platformGate = kNoGate;  // platform and gap rules only while goal - camera > this
    float sceneryGate = 10;        // scenery only while goal - camera > this

    std::vector<ContactRule> contacts;
    DefeatStyle defeat;
    bool roofPushOnNone = true;  // a roof pushes down also when the flags are none
    engine::Vec3 burstRotation{0, 90, 4};

    std::vector<AnimWindow> animations;
    bool animationsBeforeRecycling = false;

    // Motion.
    float runSpeed = 6;
    float groundedFloor = -1;         // lowest vertical speed while grounded
    float landingBelow = 0;           // landing: vertical speed below this (at or below when
    bool landingInclusive = false;    // landingInclusive), in the jump-key step
    bool fallAtLine = false;          // the fall line counts at -13 itself in the jump-key step
    float cameraStop = 4;             // the camera stops this close before the goal
    std::optional<float> cameraLead;  // pos_camera at most this far ahead of the character
    float continueLift = 8;           // a continue from the replay page lifts the character
    bool secondStarExtends = true;

    // Progress.
    bool unlockAtGoal = true;  // else when the next-level page is left
    int gameEndLevel = 0;      // the goal of this level ends the game: no next button, no unlock
    const char* nextButton = nullptr;  // the next-level page's next button, hidden then

    // Death and a new best score.
    enum class NewBest {
        HostBoard,  // send the score to the host's game service; the replay page at once
        Quiet,      // neither panel nor replay page (the replay page follows as after any death)
        Panel,      // the submission panel instead of the replay page
    };
    NewBest newBest = NewBest::Panel;
    bool replayAfterPanel = false;  // closing the panel brings the replay page
    bool fallReplayFirst = false;   // a fall shows the replay page before the best-score check
};

// The contact table of the snow, rain, night and beach worlds: an obst1 touched from the air
// (nothing touched, or only a ceiling, in the move before) is beaten; any other obstacle contact
// is a star kill or a death. The rain world has no roofs.
std::vector<ContactRule> worldContacts(bool withRoofs);

}  // namespace runner
