// Making every sound at start-up, and mixing one device buffer on the audio thread.
#include <benchmark/benchmark.h>

#include "platform/audio/audio_clips.h"
#include "platform/audio/mixer.h"
#include "platform/audio/sound_bank.h"

static void MakeGameSounds(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::makeGameSounds());
}
BENCHMARK(MakeGameSounds)->Unit(benchmark::kMillisecond);

static void MakeMenuMusic(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::makeMenuMusic());
}
BENCHMARK(MakeMenuMusic)->Unit(benchmark::kMillisecond);

// The music and a few event sounds at once, 512 frames (about 12 ms of sound) per pull.
static void Mix512Frames(benchmark::State& state) {
    auto clips = engine::AudioClips::makeGameClips();
    engine::Mixer m;
    uint64_t music = m.newOwner(), events = m.newOwner();
    m.start(
        {.clip = clips->find("Bg"), .owner = music, .volume = 0.8f, .loop = true, .main = true});
    std::vector<float> out(512 * engine::Mixer::kChannels);
    for (auto _ : state) {
        if (m.voiceCount() < 4) m.start({.clip = clips->find("Coin"), .owner = events});
        m.mix(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(Mix512Frames);
