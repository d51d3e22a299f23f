#pragma once
// Small synthesis helpers for the game's sounds: oscillators with pitch sweeps and vibrato,
// envelopes and seeded noise. Everything is deterministic, so the sounds are the same every run.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine::synth {

enum class Wave { Sine, Triangle, Square, Saw, Soft /* sine with two quiet overtones */ };

struct Envelope {
    float attack = 0.004f;  // seconds of linear rise
    float decay = 0.1f;     // seconds for the level to fall by 1/e towards sustain
    float sustain = 1;      // level the decay settles at
    float release = 0.02f;  // seconds of linear fade at the end of the note
};

struct Tone {
    Wave wave = Wave::Sine;
    float from = 440;  // Hz at the start
    float to = 0;      // Hz at the end (exponential sweep); 0 holds `from`
    float length = 0.1f;
    float volume = 0.5f;
    Envelope env{};
    float vibratoHz = 0;
    float vibratoSemitones = 0;
    float duty = 0.5f;  // of a square wave
};

struct NoiseBurst {
    float length = 0.05f;
    float volume = 0.3f;
    Envelope env{};
    float lowpass = 1;      // one-pole coefficient in (0, 1]: 1 is white, small is dark
    bool highpass = false;  // keeps what the low-pass takes away (hiss, hats)
};

// Seeded xorshift noise in [-1, 1).
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    float next();

  private:
    uint32_t state_;
};

constexpr int kRate = 44100;

float noteHz(int midi);  // 69 is A4 = 440 Hz
std::vector<float> silence(float seconds);
size_t samplesIn(float seconds);  // the length of silence(seconds)

// Add into buf from `start` seconds; the buffer grows to fit. With wrap the buffer keeps its
// size and what runs past the end comes round to the start, so a loop has no seam.
void addTone(std::vector<float>& buf, float start, const Tone& tone, bool wrap = false);
void addNoise(std::vector<float>& buf, float start, const NoiseBurst& burst, Noise& rng,
              bool wrap = false);

// Adds finished samples into buf from `start` seconds, growing it or wrapping as above.
void addSamples(std::vector<float>& buf, float start, const std::vector<float>& samples,
                bool wrap = false);

// The length in samples of what `make` makes, found by running it with every note, burst and
// addSamples only making room for itself (no sample is worked out): a sound's length at a
// tiny part of its cost. `make` must build its sound with these helpers alone.
size_t measure(const std::function<std::vector<float>()>& make);

// Scales the loudest sample to `peak`.
void normalize(std::vector<float>& buf, float peak);

}  // namespace engine::synth
