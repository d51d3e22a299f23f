// Reduce motion: the rain world's squalls come without their screen-wide sheet lightning.

#include "platform/anim/animation.h"
#include "platform/settings/settings.h"
#include "state/options.h"
#include "support/world_fixture.h"

namespace uxtest {
namespace {

// Runs the rain world up to its first squall, once with the option on and once with it off, and
// looks at whether the flash object shows.
class ReduceMotion : public worldtest::WorldTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReduceMotion, TheSquallFlashesOnlyWithoutIt) {
    wscene = worldtest::worldScene(worldtest::WorldId::Rain);
    // The flash is put under the background before the launch, because the world is built from
    // this scene.
    runnertest::node(wscene, "rain_background1")["children"] =
        runnertest::json::array({{{"name", "flash"}, {"position", {0, 0, 0}}}});
    launchWorld(worldtest::WorldId::Rain);
    options::write(e().require<engine::Settings>(), options::kReduceMotion, GetParam() ? 1 : 0);
    rc().tapToRun();
    // The squall's clip must be playing first; before it, a hidden flash would prove nothing.
    ASSERT_TRUE(runUntil([&] { return playing("rain_background1", "Anim_Rain_Background"); }, 700))
        << "no squall in 10 s";
    EXPECT_EQ(showing("flash"), !GetParam());
}

INSTANTIATE_TEST_SUITE_P(Option, ReduceMotion, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "On" : "Off"; });

}  // namespace
}  // namespace uxtest
