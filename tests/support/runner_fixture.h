#pragma once
// The real game, headless, on a scene written by the test. Each test gets its own assets folder
// (the shipped project, prefabs and clips, linked in, and a "1stScene" of its own with simple,
// known geometry) and its own data folder, so stored progress starts empty.
//
// The base scene: flat ground from x -50 to 950 with its top at y -10; the character stands on
// it at x 0 with the camera at the same x; the other four platforms, their obstacles, the
// dragon, the power-ups and the goal are far away until a test moves them.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game.h"
#include "platform/core/engine.h"
#include "platform/physics/character_controller.h"
#include "worlds/moveCharacter.h"

namespace runnertest {

using json = nlohmann::json;

// The character's y when it stands on the ground (top at -10).
constexpr float kStandY = -9.03f;
constexpr float kFrame = 1.0f / 60;

// The base scene as JSON, for tests to edit before launch().
json baseScene();
// What every runner's scene has besides its track: the three power-ups far away, the goal group
// "parent_home" with its goal (tagged "home") at goalAt, the character with the runner component
// standing at x 0, and the shared pages (WorldUI, the last object).
void addRunnerObjects(json& objs, const std::string& goal, engine::Vec2 goalAt,
                      const std::string& runner);
// The object called name anywhere in the scene tree; fails the test when there is none.
json& node(json& scene, const std::string& name);
// A solid block (Default layer) with its box centre at (x, y).
json block(const std::string& name, float x, float y, float w, float h, const std::string& tag = "",
           const std::string& layer = "Default");

class RunnerTest : public ::testing::Test {
  protected:
    RunnerTest();
    ~RunnerTest() override;

    // Writes the scene, starts the game on "1stScene" at the level (0: none, the scene keeps its
    // own layout) and runs the first frame, in which every component starts.
    void launch(int level = 0);
    // Starts the game on another scene of the assets folder (written with writeScene), at the
    // level (0: none).
    void launchScene(const std::string& name, int level = 0);
    void writeScene(const std::string& name, const json& scene);
    // A clip of the test's own in the assets folder, in place of a shipped one of that name.
    void writeClip(const std::string& name, const json& clip);
    bool shippedClip(const std::string& name) const;

    // For a child process after a broken start: later frames, with input and app events that
    // reach the runner's other callbacks, then exit(0) unless something crashed.
    [[noreturn]] void runOnAndLeave();
    // Ends the game and removes the test's folders (also called by the destructor); for a child
    // process that leaves by exit().
    void cleanUp();

    engine::Engine& e() { return game_->engine(); }
    const std::filesystem::path& dataDir() const { return data_; }
    moveCharacter& mc();
    engine::GameObject& obj(const std::string& nameOrPath);
    engine::GameObject& character() { return obj("character"); }
    engine::GameObject& camera() { return obj("Main Camera"); }

    void frames(int n);
    // Runs frames until pred holds (checked after each frame); false when max frames passed.
    bool runUntil(const std::function<bool()>& pred, int max = 600);
    // One command of the headless driver.
    void drive(const std::string& line);

    // After a level's layout: the ground back under the start, the other platforms far away.
    void clearTrack();
    // Taps to run and runs until the character stands on the ground in RUNNING.
    void startRunning();
    bool showing(const std::string& name) { return obj(name).activeSelf(); }
    std::string text(const std::string& name);
    std::string sprite(const std::string& name);
    engine::Vec2 sheetOffset();
    int storedInt(const std::string& key);
    bool stored(const std::string& key);
    // Puts an object's world x (and y) where a test needs it.
    void placeX(const std::string& name, float x);
    void place(const std::string& name, float x, float y);
    // Camera and character together, so the camera's lead limit does not pull pos_camera back.
    void placeView(float x);
    int countNamed(const std::string& name);
    // A sound request: its flag still raised, or already served by the sound board.
    bool requested(bool flag, const std::string& clip);

    json scene = baseScene();
    // The random source's seed at launch.
    uint64_t seed = 1;
    // launch() then starts on the shipped "1stScene" instead of `scene`.
    bool shippedScene = false;

  private:
    std::filesystem::path assets_, data_;
    std::unique_ptr<app::Game> game_;
};

}  // namespace runnertest
