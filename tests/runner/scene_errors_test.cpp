// Broken scenes: an object the runner or the camera fitting binds is missing. The game must say
// which object and which component, and go on without crashing in later frames.
//
// Each case runs in a child process, so that a crash fails the case instead of the whole run.

#include "support/runner_fixture.h"

namespace runnertest {
namespace {

struct MissingCase {
    const char* name;
    const char* removed;    // object or prefab instance removed from the test scene
    const char* object;     // the name the runner looks for
    const char* component;  // the component that must name it
};

class MissingObject : public RunnerTest, public ::testing::WithParamInterface<MissingCase> {
  protected:
    static void erase(json& parent, const std::string& name) {
        for (const char* k : {"objects", "children"}) {
            if (!parent.contains(k)) continue;
            auto& list = parent[k];
            for (size_t i = 0; i < list.size(); ++i) {
                std::string n = list[i].value("name", list[i].value("prefab", ""));
                if (n == name) {
                    list.erase(i);
                    return;
                }
                erase(list[i], name);
            }
        }
    }
};

TEST_P(MissingObject, IsAClearSceneErrorAndNeverACrashLater) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const MissingCase& c = GetParam();
    erase(scene, c.removed);
    EXPECT_EXIT(
        {
            launch();
            // Later frames, with input and app events that reach the runner's other callbacks.
            frames(5);
            drive("key back");
            drive("suspend");
            frames(5);
            cleanUp();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), std::string(c.component) + ".*'" + c.object + "'")
        << "a scene without \"" << c.object << "\" must log an error naming it and " << c.component
        << ", and the game must run on";
}

INSTANTIATE_TEST_SUITE_P(
    Objects, MissingObject,
    ::testing::Values(MissingCase{"HeartPowerUp", "PowerUp_heart", "heart_power", "moveCharacter"},
                      MissingCase{"MainCamera", "Main Camera", "Main Camera", "moveCharacter"},
                      MissingCase{"Cactus7", "obstacle_cactus7", "obstacle_cactus7",
                                  "moveCharacter"},
                      MissingCase{"Mountain4", "mountain4", "mountain4", "moveCharacter"}),
    [](const auto& info) { return std::string(info.param.name); });

class BrokenScene : public RunnerTest {};

TEST_F(BrokenScene, ACameraFittingWithoutACameraIsAClearErrorAndNeverACrashLater) {
    GTEST_FLAG_SET(death_test_style, "fast");
    json fitter = {{"name", "fitter"}, {"components", json::array({{{"type", "camSet"}}})}};
    writeScene("NoCamera", {{"objects", json::array({fitter})}});
    EXPECT_EXIT(
        {
            launchScene("NoCamera");
            frames(5);
            cleanUp();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "camSet on 'fitter'.* has no (engine::)?Camera\n")
        << "camSet on an object without a camera must log an error naming both plainly, not by a "
           "mangled type name, and the game must run on";
}

}  // namespace
}  // namespace runnertest
