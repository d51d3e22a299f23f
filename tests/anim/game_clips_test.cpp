// The game's own clip files: they load, say what they expect, move something, and leave the
// values the game sets on the object alone.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>

#include "platform/anim/clip_library.h"

namespace {

struct GameClip {
    const char* name;
    bool ownTransformIsTheGames;  // the game sets the object's position and scale itself
};

// Obstacles that the game resets (position, scale) animate a child; the dragon, its fireball
// and the ice ball move themselves along the axes the game leaves to them.
constexpr GameClip kClips[] = {
    {"Anim_Treeanim", true}, {"Anim_Pingu1", true},    {"Anim_Pingu2", true},
    {"Anim_Pingu3", true},   {"Anim_Pingu4", true},    {"Anim_Yati", true},
    {"Anim_Dragon", false},  {"Anim_Fireanim", false}, {"Anim_YatiIceBall", false},
};

void PrintTo(const GameClip& c, std::ostream* os) {
    *os << c.name;
}

class GameClips : public ::testing::TestWithParam<GameClip> {};

TEST_P(GameClips, LoadAndAnimateWithoutOverwritingTheGamesValues) {
    const GameClip& g = GetParam();
    engine::ClipLibrary lib(std::filesystem::path(PLIMBO_DATA_DIR) / "clips");
    auto clip = lib.get(g.name);

    std::ifstream in(lib.dir() / (std::string(g.name) + ".json"));
    auto doc = nlohmann::ordered_json::parse(in);
    EXPECT_EQ(doc.begin().key(), "about");
    EXPECT_GT(doc["about"].get<std::string>().size(), 20u);

    bool moves = false;
    for (auto& c : clip->curves) {
        for (size_t i = 1; i < c.keys.size(); ++i)
            moves |= !(c.keys[i].value == c.keys[0].value);
        if (!c.path.empty()) continue;
        EXPECT_FALSE(g.ownTransformIsTheGames) << "curve on the object itself";
        EXPECT_NE(c.channel, engine::Channel::Scale) << "the game squashes obstacles";
        EXPECT_NE(c.axes, engine::Curve::kAllAxes) << "a whole-vector curve on the object";
    }
    EXPECT_TRUE(moves);
    EXPECT_TRUE(clip->loop);
}

INSTANTIATE_TEST_SUITE_P(Data, GameClips, ::testing::ValuesIn(kClips),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
