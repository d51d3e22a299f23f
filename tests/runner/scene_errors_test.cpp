// Broken scenes: the camera fitting without a camera. The game must say which object and which
// component, and go on without crashing in later frames. (Objects missing from a world's scene:
// tests/worlds/scene_errors_test.cpp, over all five worlds.)
//
// Each case runs in a child process, so that a crash fails the case instead of the whole run.

#include "support/runner_fixture.h"

namespace runnertest {
namespace {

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
