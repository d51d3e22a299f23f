// The game's sounds: all there, each its own, free of clicks, the same every time; the menu
// tune loops without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clips.h"
#include "platform/audio/sound_bank.h"
#include "platform/audio/synth.h"

namespace {

const char* const kEventClips[] = {
    "Jump",       "ButtonClick", "CatSound",    "LevelCompleted", "ExpandButton",
    "HeartPower", "LevelButton", "tapToRun",    "Coin",           "tookPower",
    "StarPower",  "Gun",         "PlayerDeath", "ObstacleDeath",  "ButtonClip",
};

float peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s)
        p = std::max(p, std::fabs(v));
    return p;
}

// Mean absolute difference over the shorter clip; a truncated copy of another clip is still
// the same sound.
float difference(const engine::AudioClip& a, const engine::AudioClip& b) {
    size_t n = std::min(a.samples().size(), b.samples().size());
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += std::fabs(a.samples()[i] - b.samples()[i]);
    return float(sum / double(n));
}

class SoundBank : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { clips = new engine::AudioClips(engine::makeGameSounds()); }
    static void TearDownTestSuite() { delete clips; }
    static engine::AudioClips* clips;
};
engine::AudioClips* SoundBank::clips = nullptr;

TEST_F(SoundBank, EveryEventSoundIsThereShortAudibleAndClickFree) {
    for (const char* name : kEventClips) {
        SCOPED_TRACE(name);
        auto c = clips->find(name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->name, name);
        EXPECT_GT(c->duration(), 0.03);
        EXPECT_LT(c->duration(), 2.5);
        EXPECT_GT(peak(c->samples()), 0.3f);
        EXPECT_LE(peak(c->samples()), 1.0f);
        // A sound that starts or stops away from zero clicks.
        EXPECT_LT(std::fabs(c->samples().front()), 0.02f);
        EXPECT_LT(std::fabs(c->samples().back()), 0.02f);
        // Nor may it sit off zero on average: that thumps and wastes headroom.
        double mean = 0;
        for (float v : c->samples())
            mean += v;
        EXPECT_LT(std::fabs(mean / double(c->samples().size())), 0.01);
    }
}

TEST_F(SoundBank, NoTwoSoundsAreTheSame) {
    std::vector<std::shared_ptr<const engine::AudioClip>> all;
    for (auto& n : clips->names())
        all.push_back(clips->find(n));
    ASSERT_EQ(all.size(), std::size(kEventClips) + 1);
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            EXPECT_GT(difference(*all[i], *all[j]), 0.005f)
                << all[i]->name << " vs " << all[j]->name;
}

TEST_F(SoundBank, IsTheSameEveryTime) {
    auto again = engine::makeGameSounds();
    for (auto& c : again) {
        SCOPED_TRACE(c.name);
        auto first = clips->find(c.name);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->samples() == c.samples());
    }
}

TEST_F(SoundBank, TheMenuTuneIsHalfAMinuteAndLoopsWithoutASeam) {
    auto bg = clips->find("Bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_GE(bg->duration(), 20);
    EXPECT_LE(bg->duration(), 40);
    const auto& s = bg->samples();
    EXPECT_GT(peak(s), 0.3f);
    // The jump from the last sample to the first is no bigger than the tune's ordinary steps.
    std::vector<float> steps;
    for (size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::fabs(s[i] - s[i - 1]));
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    float ordinary = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::fabs(s.front() - s.back()), ordinary);
}

}  // namespace

namespace {
using namespace engine::synth;

// A sound's length is found by a dry run of its recipe: it must come out as long as the
// sound itself, wherever its notes start and however they are put together.
TEST(SoundLength, ADryRunOfARecipeIsAsLongAsTheSound) {
    const std::function<std::vector<float>()> kRecipes[] = {
        [] { return std::vector<float>{}; },
        [] {
            std::vector<float> b;
            addTone(b, 0.25f, {.length = 0.1f});
            addTone(b, 0, {.length = 0.05f});  // ends before the first
            return b;
        },
        [] {
            std::vector<float> b;
            Noise rng(7);
            addNoise(b, 0.013f, {.length = 0.3f}, rng);
            addSamples(b, 0.5f, std::vector<float>(77, 0.5f));
            return b;
        },
        [] {  // notes wrapped into a loop keep its length
            std::vector<float> b = silence(0.2f);
            addTone(b, 0.15f, {.length = 0.3f}, true);
            addSamples(b, 0.1f, silence(0.05f), true);
            return b;
        },
    };
    for (size_t i = 0; i < std::size(kRecipes); ++i)
        EXPECT_EQ(measure(kRecipes[i]), kRecipes[i]().size()) << "recipe " << i;
}
}  // namespace
