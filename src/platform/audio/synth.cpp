#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::synth {
namespace {

constexpr int kTableSize = 4096;

// One cycle of a sine, with a guard sample for interpolation: std::sin per sample would make
// the half-minute menu tune too slow to build at start-up.
const std::array<float, kTableSize + 1>& sineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i)
            t[size_t(i)] = float(std::sin(2.0 * M_PI * i / kTableSize));
        return t;
    }();
    return table;
}

// Phases are 32-bit fractions of a cycle that wrap by themselves: a float phase wrapped by
// hand puts a slow conversion on every sample's critical path.
constexpr int kFractionBits = 32 - 12;  // 4096 table entries
constexpr float kCycle = 4294967296.0f;

inline float sine(uint32_t phase) {
    const auto& t = sineTable();
    uint32_t i = phase >> kFractionBits;
    float f = float(phase & ((1u << kFractionBits) - 1)) * (1.0f / (1u << kFractionBits));
    return t[i] + (t[i + 1] - t[i]) * f;
}

template <Wave W>
inline float wave(uint32_t p, uint32_t duty, float dutyF) {
    const float x = float(p) * (1.0f / kCycle);
    if constexpr (W == Wave::Sine) return sine(p);
    if constexpr (W == Wave::Triangle) return x < 0.5f ? 4 * x - 1 : 3 - 4 * x;
    // Levels that average to zero at any duty (no offset to thump), and a little lower than
    // the other waves, which squares outshout.
    if constexpr (W == Wave::Square) return p < duty ? 1.4f * (1 - dutyF) : -1.4f * dutyF;
    if constexpr (W == Wave::Saw) return (2 * x - 1) * 0.8f;
    if constexpr (W == Wave::Soft)
        return 0.75f * sine(p) + 0.18f * sine(2 * p) + 0.07f * sine(3 * p);
    return 0;
}

// The raw oscillator, one loop per wave so the per-sample work has no switch in it.
template <Wave W>
void oscillate(float* out, size_t n, const Tone& t) {
    const float dutyF = std::clamp(t.duty, 0.0f, 1.0f);
    const uint32_t duty = uint32_t(double(dutyF) * 4294967295.0);
    const float sweep = t.to > 0 ? float(std::pow(double(t.to) / t.from, 1.0 / double(n))) : 1.0f;
    const uint32_t vibStep = uint32_t(t.vibratoHz / kRate * kCycle);
    const float vibDepth = t.vibratoSemitones * float(std::log(2.0)) / 12;  // small-angle ratio
    float step = t.from / kRate * kCycle;                                   // phase step per sample
    uint32_t phase = 0, vibPhase = 0;
    for (size_t i = 0; i < n; ++i) {
        out[i] = wave<W>(phase, duty, dutyF);
        float s = step;
        if (vibDepth != 0) {
            s *= 1 + vibDepth * sine(vibPhase);
            vibPhase += vibStep;
        }
        phase += uint32_t(s);
        step *= sweep;
    }
}

// Shapes a note by its envelope and volume: a loop per stage, with no division or exp() per
// sample.
void shape(std::vector<float>& s, const Envelope& e, float volume) {
    const size_t n = s.size();
    const size_t attack = std::min(n, size_t(e.attack * kRate));
    const float rise = attack ? 1.0f / float(attack) : 0.0f;
    for (size_t i = 0; i < attack; ++i)
        s[i] *= volume * float(i) * rise;
    const float fall = e.decay > 0 ? float(std::exp(-1.0 / (e.decay * kRate))) : 0.0f;
    const float sustain = e.sustain;
    float d = 1;
    for (size_t i = attack; i < n; ++i) {
        s[i] *= volume * (sustain + (1 - sustain) * d);
        d = d > 1e-12f ? d * fall : 0.0f;  // no denormals in long tails
    }
    const size_t release = std::min(n, size_t(e.release * kRate));
    const float step = release ? 1.0f / float(release) : 0.0f;
    for (size_t i = n - release; i < n; ++i)
        s[i] *= float(n - i) * step;
}

// One note's samples before they are added in. Kept between notes: a fresh buffer for every
// note costs more in page faults than the note itself.
std::vector<float>& scratch(size_t n) {
    static thread_local std::vector<float> buf;
    buf.resize(n);
    return buf;
}

size_t firstSample(float start) {
    return size_t(std::max(0.0f, start) * kRate);
}
size_t sampleCount(float length) {
    return size_t(std::max(0.0f, length) * kRate);
}

// On while measure() runs a maker on this thread.
thread_local bool measuring = false;

// What a note or burst of n samples does to buf's size, and nothing else.
void makeRoom(std::vector<float>& buf, float start, size_t n, bool wrap) {
    const size_t end = firstSample(start) + n;
    if (!wrap && buf.size() < end) buf.resize(end, 0.0f);
}

}  // namespace

float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_) / 2147483648.0f - 1.0f;
}

float noteHz(int midi) {
    return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f);
}

std::vector<float> silence(float seconds) {
    return std::vector<float>(samplesIn(seconds), 0.0f);
}

size_t samplesIn(float seconds) {
    return size_t(seconds * kRate);
}

void addTone(std::vector<float>& buf, float start, const Tone& t, bool wrap) {
    if (wrap && buf.empty()) return;
    if (measuring) return makeRoom(buf, start, sampleCount(t.length), wrap);
    std::vector<float>& samples = scratch(sampleCount(t.length));
    switch (t.wave) {
        case Wave::Sine:
            oscillate<Wave::Sine>(samples.data(), samples.size(), t);
            break;
        case Wave::Triangle:
            oscillate<Wave::Triangle>(samples.data(), samples.size(), t);
            break;
        case Wave::Square:
            oscillate<Wave::Square>(samples.data(), samples.size(), t);
            break;
        case Wave::Saw:
            oscillate<Wave::Saw>(samples.data(), samples.size(), t);
            break;
        case Wave::Soft:
            oscillate<Wave::Soft>(samples.data(), samples.size(), t);
            break;
    }
    shape(samples, t.env, t.volume);
    addSamples(buf, start, samples, wrap);
}

void addNoise(std::vector<float>& buf, float start, const NoiseBurst& b, Noise& rng, bool wrap) {
    if (wrap && buf.empty()) return;
    if (measuring) return makeRoom(buf, start, sampleCount(b.length), wrap);
    std::vector<float>& samples = scratch(sampleCount(b.length));
    float low = 0;
    for (float& v : samples) {
        float x = rng.next();
        low += b.lowpass * (x - low);
        v = b.highpass ? x - low : low;
    }
    shape(samples, b.env, b.volume);
    addSamples(buf, start, samples, wrap);
}

void addSamples(std::vector<float>& buf, float start, const std::vector<float>& samples,
                bool wrap) {
    const size_t n = samples.size(), first = firstSample(start);
    if (measuring) return makeRoom(buf, start, n, wrap);
    if (!wrap) {
        if (buf.size() < first + n) buf.resize(first + n, 0.0f);
        for (size_t i = 0; i < n; ++i)
            buf[first + i] += samples[i];
        return;
    }
    if (buf.empty()) return;
    size_t at = first % buf.size();
    for (size_t i = 0; i < n;) {
        size_t run = std::min(n - i, buf.size() - at);
        for (size_t k = 0; k < run; ++k)
            buf[at + k] += samples[i + k];
        i += run;
        at = 0;
    }
}

size_t measure(const std::function<std::vector<float>()>& make) {
    struct On {
        On() { measuring = true; }
        ~On() { measuring = false; }
    } on;
    return make().size();
}

void normalize(std::vector<float>& buf, float peak) {
    float top = 0;
    for (float s : buf)
        top = std::max(top, std::fabs(s));
    if (top <= 0) return;
    float k = peak / top;
    for (float& s : buf)
        s *= k;
}

}  // namespace engine::synth
