// The mixer: its output is the sum of its voices with their gains; voices end, loop and follow
// their owner's volume; the null backend's advance ends them on time.
#include <gtest/gtest.h>

#include "platform/audio/mixer.h"

namespace {

std::shared_ptr<const engine::AudioClip> clipOf(std::string name, std::vector<float> samples) {
    return std::make_shared<const engine::AudioClip>(
        engine::AudioClip{std::move(name), std::move(samples)});
}

std::vector<float> mix(engine::Mixer& m, size_t frames) {
    std::vector<float> out(frames * engine::Mixer::kChannels, 99.0f);  // mix() must overwrite
    m.mix(out.data(), frames);
    return out;
}

TEST(Mixer, OutputIsTheSumOfTheVoicesWithTheirGains) {
    engine::Mixer m;
    auto ramp = clipOf("ramp", {0.1f, 0.2f, 0.3f});  // ends after three frames
    auto beep = clipOf("beep", {0.5f, -0.5f});       // loops
    uint64_t a = m.newOwner(), b = m.newOwner();
    m.start({.clip = ramp, .owner = a, .volume = 0.5f, .scale = 1});
    m.start({.clip = beep, .owner = b, .volume = 0.8f, .scale = 0.5f, .loop = true, .main = true});
    m.start({.clip = ramp, .owner = b, .volume = 0.8f, .scale = 0.25f});  // a one-shot

    auto out = mix(m, 5);
    const float r = 0.5f + 0.8f * 0.25f;  // both ramps
    const float expected[] = {0.1f * r + 0.2f, 0.2f * r - 0.2f, 0.3f * r + 0.2f, -0.2f, 0.2f};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(out[2 * i], expected[i], 1e-6f);
        EXPECT_NEAR(out[2 * i + 1], expected[i], 1e-6f);  // mono on both channels
    }
    EXPECT_EQ(m.voiceCount(), 1u);  // the ramps are over; the loop goes on
    EXPECT_NEAR(mix(m, 1)[0], -0.2f, 1e-6f);
}

TEST(Mixer, OwnersSetTheVolumeOfAllTheirVoicesAndTheLoopOfTheirOwnClipOnly) {
    engine::Mixer m;
    auto one = clipOf("one", {1, 1});
    uint64_t o = m.newOwner();
    m.start({.clip = one, .owner = o, .volume = 1, .scale = 1, .loop = true, .main = true});
    auto shot = m.start({.clip = one, .owner = o, .volume = 1, .scale = 0.5f});
    m.setOwner(o, 0.2f, false);
    auto out = mix(m, 2);
    EXPECT_NEAR(out[0], 0.2f + 0.1f, 1e-6f);
    EXPECT_FALSE(m.playing(shot));
    EXPECT_FALSE(m.ownerPlaying(o));  // its clip stopped looping and ended too
}

TEST(Mixer, ClampsTheSumAndStopsByVoiceOrOwner) {
    engine::Mixer m;
    auto loud = clipOf("loud", {0.9f, 0.9f, 0.9f, 0.9f});
    uint64_t a = m.newOwner(), b = m.newOwner();
    auto v = m.start({.clip = loud, .owner = a});
    m.start({.clip = loud, .owner = b});
    m.start({.clip = loud, .owner = b});
    EXPECT_FLOAT_EQ(mix(m, 1)[0], 1.0f);
    m.stop(v);
    EXPECT_TRUE(m.ownerPlaying(b));
    m.stopOwner(b);
    EXPECT_EQ(m.voiceCount(), 0u);
    EXPECT_EQ(mix(m, 1)[0], 0.0f);
}

TEST(Mixer, AdvanceEndsVoicesAfterTheirDurationInFrameSteps) {
    engine::Mixer m;
    auto second = clipOf("second", std::vector<float>(engine::AudioClip::kSampleRate, 0.1f));
    auto v = m.start({.clip = second, .owner = m.newOwner()});
    for (int i = 0; i < 59; ++i)
        m.advance(1.0 / 60);
    EXPECT_TRUE(m.playing(v));
    m.advance(1.0 / 60);  // sixty frames of 1/60 s are exactly one second of samples
    EXPECT_FALSE(m.playing(v));
}

}  // namespace
