#pragma once
// The snow, rain, night and beach worlds, headless, each on a scene written by the test: every
// object its runner binds, in known places.
//
// A world scene: flat floor from x -50 to 950 with its top at y -10 (not a platform, so level
// layouts never move it); the character stands on it at x 0 with the camera at the same x. The
// platforms carry the world's obstacles as children and stand far away (platform n at
// 1000 n + 1000), the power-ups and the goal farther still, until a test or a level layout
// moves them. Far off at x 30000 stands a small arena of blocks in which the fixture gives the
// character's controller the collision flags a contact test needs.

#include <string>
#include <vector>

#include "platform/physics/collision_flags.h"
#include "runner/RunnerCore.h"
#include "support/runner_fixture.h"

namespace worldtest {

using runnertest::json;
using runnertest::kStandY;

enum class WorldId { Snow, Rain, Night, Beach, Base };

// What the tests need to know of a world's scene: its names as the game has them (from the
// game's table of worlds and the world's WorldDef).
struct WorldInfo {
    WorldId id;
    const char* label;   // "Snow"
    const char* runner;  // "snowScript"
    const char* scene;   // "3rdScene"
    int firstLevel, lastLevel;
    std::vector<std::string> platforms;  // platform_A, platform_B, ...
    std::vector<std::string> gaps;
    const char* backdrop;  // moved with the camera; null when recycled instead
};

const WorldInfo& worldInfo(WorldId w);
const std::vector<WorldId>& allWorlds();
// Names a test of a table over the worlds.
std::string worldName(const ::testing::TestParamInfo<WorldId>& i);
// Clips the world's objects play that the game does not ship yet; the fixture writes its own.
const std::vector<std::string>& worldClips();

// Where WorldTest::spread() puts platform n (0 for A).
inline float spreadX(int platform) {
    return 10000 + 1000.0f * float(platform);
}

// The world's scene, to edit before launchWorld().
json worldScene(WorldId w);
// An obstacle as the world scenes have them: Obstacle layer, a collider, clips, a "visual".
json obstacle(const std::string& name, const std::string& tag, engine::Vec3 at, engine::Vec3 scale,
              const std::vector<std::string>& clips, const std::string& autoplay = "");

class WorldTest : public runnertest::RunnerTest {
  protected:
    WorldTest();

    // Writes `wscene` (the world's own scene unless a test filled it) and starts the game on
    // the world's scene at the level (0: none, the scene keeps its own layout).
    void launchWorld(WorldId w, int level = 0);
    // Scenes the routing leads to, as stand-ins (the menu is written by the base fixture).
    void writeStandIns(WorldId current);

    runner::RunnerCore& rc();
    const WorldInfo& world() const { return worldInfo(world_); }
    // The run in play without running: state PLAY, time scale 1, speed 0.
    void play();
    // Taps to run and runs until the character stands on the floor in RUNNING.
    void runOnFloor();

    // Gives the controller exactly these flags by a real move in the arena; the character then
    // goes back where it was.
    void giveFlags(engine::CollisionFlags flags);
    // The contact callback for a touch of this object, with the controller's present flags.
    void touch(engine::GameObject& o);

    float localX(const std::string& name) { return obj(name).transform().localPosition().x; }
    void setLocalX(const std::string& name, float x);
    // Every platform of the world far ahead at spreadX (A 10000, B 11000, ...).
    void spread();
    bool playing(const std::string& object, const std::string& clip);
    std::vector<int> storedLevels();

    json wscene;

  private:
    WorldId world_ = WorldId::Snow;
};

}  // namespace worldtest
