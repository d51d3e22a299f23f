// Broken world scenes (all five worlds): an object a world's runner needs is not there. The game
// must say which object and which runner at the scene's start, and run on without crashing.
//
// Each case runs in a child process, so that a crash fails the case instead of the whole run.

#include <algorithm>

#include "support/world_fixture.h"

namespace worldtest {
namespace {

using W = WorldId;

struct MissingCase {
    W world;
    const char* object;
};

class MissingObject : public WorldTest, public ::testing::WithParamInterface<MissingCase> {
  protected:
    // Renamed rather than removed, so that a group's members stay. The shared pages come from a
    // prefab: there the scene overrides the name.
    void rename(const std::string& name) {
        const std::string gone = name + "_gone";
        if (name == "btn_nextLevel") {
            for (auto& o : wscene["objects"])
                if (o.value("prefab", "") == "WorldUI")
                    o["overrides"]["nextLevelPage/btn_nextLevel"] = {{"name", gone}};
            return;
        }
        // A power-up is a prefab instance: the instance names its root.
        const std::pair<const char*, const char*> powerUps[] = {{"heart_power", "PowerUp_heart"},
                                                                {"gun_power", "PowerUp_gun"},
                                                                {"star_power", "PowerUp_star"}};
        for (auto [root, prefab] : powerUps)
            if (name == root)
                for (auto& o : wscene["objects"])
                    if (o.value("prefab", "") == prefab) {
                        o["name"] = gone;
                        return;
                    }
        runnertest::node(wscene, name)["name"] = gone;
    }
};

TEST_P(MissingObject, IsAClearErrorAtTheStartAndNeverACrashLater) {
    GTEST_FLAG_SET(death_test_style, "fast");
    const MissingCase& c = GetParam();
    const std::string runnerName = worldInfo(c.world).runner;
    const int level = worldInfo(c.world).lastLevel;
    wscene = worldScene(c.world);
    rename(c.object);
    EXPECT_EXIT(
        {
            launchWorld(c.world, level);
            runOnAndLeave();
        },
        ::testing::ExitedWithCode(0), runnerName + ".*'" + c.object + "'")
        << "a " << worldInfo(c.world).scene << " without \"" << c.object
        << "\" must log an error naming it and " << runnerName
        << " when the scene starts, and the game must run on";
}

INSTANTIATE_TEST_SUITE_P(
    Objects, MissingObject,
    ::testing::Values(MissingCase{W::Snow, "Yati"}, MissingCase{W::Snow, "iceball"},
                      MissingCase{W::Snow, "snow_cloud3"}, MissingCase{W::Snow, "snow_gap45"},
                      MissingCase{W::Snow, "background2"}, MissingCase{W::Rain, "spider_net"},
                      MissingCase{W::Rain, "rain_background1"}, MissingCase{W::Rain, "fog2"},
                      MissingCase{W::Rain, "mountain4"}, MissingCase{W::Night, "Robot"},
                      MissingCase{W::Night, "lazer"}, MissingCase{W::Night, "night_gap34"},
                      MissingCase{W::Night, "night_background"}, MissingCase{W::Beach, "Octopus"},
                      MissingCase{W::Beach, "obstacle_bubble"},
                      MissingCase{W::Beach, "obstacle_scorpion3"},
                      MissingCase{W::Beach, "btn_nextLevel"}, MissingCase{W::Base, "heart_power"},
                      MissingCase{W::Base, "Main Camera"}, MissingCase{W::Base, "obstacle_cactus7"},
                      MissingCase{W::Base, "mountain4"}, MissingCase{W::Base, "Dragon"}),
    [](const auto& i) {
        std::string name = std::string(worldInfo(i.param.world).label) + "_" + i.param.object;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

}  // namespace
}  // namespace worldtest
