// The menu tune "Bg": sixteen bars at 120 beats a minute (32 s), a mallet melody over a plucked
// bass, a quiet arpeggio and soft drums. Every note is written into a buffer of exactly the
// tune's length with wrap-around, so the tails of the last bar ring on into the first and the
// loop has no seam.
#include <map>
#include <sstream>
#include <string>

#include "platform/audio/sound_bank.h"
#include "platform/audio/synth.h"

namespace engine {
namespace {
using namespace synth;

constexpr float kEighth = 0.25f;  // seconds
constexpr int kSlotsPerBar = 8;
constexpr float kBar = kEighth * kSlotsPerBar;
constexpr float kPeak = 0.6f;

struct Bar {
    int root;  // MIDI note of the chord's root in the bass octave
    bool minor;
    const char* melody;  // eighth notes: a note ("E5", "F#4"), "-" holds it on, "." rests
};

// A: C Am F G | C Am Dm G   B: F G Em Am | F G C G (back to C at the loop).
constexpr Bar kTune[] = {
    {48, false, "E5 - G5 - A5 G5 E5 -"},  {45, true, "C5 - E5 - D5 C5 A4 -"},
    {41, false, "A4 C5 F5 - E5 - C5 -"},  {43, false, "D5 - G5 - F5 E5 D5 -"},
    {48, false, "E5 - G5 - C6 - B5 A5"},  {45, true, "G5 - E5 - A5 - G5 E5"},
    {50, true, "F5 - E5 D5 A4 - D5 -"},   {43, false, "B4 - D5 - G5 - - ."},
    {41, false, "A5 - G5 F5 E5 - F5 -"},  {43, false, "G5 - F5 E5 D5 - B4 -"},
    {40, true, "E5 - D5 E5 G5 - E5 -"},   {45, true, "A5 - G5 - E5 - C5 -"},
    {41, false, "F5 - A5 - C6 - A5 -"},   {43, false, "B5 - G5 - D5 - B4 -"},
    {48, false, "C5 E5 G5 C6 - G5 E5 -"}, {43, false, "D5 - B4 - G4 - - ."},
};

int parseNote(const std::string& s) {
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    int n = kSteps[s[0] - 'A'];
    size_t i = 1;
    if (s[i] == '#') ++n, ++i;
    return n + 12 * (std::stoi(s.substr(i)) + 1);
}

void melody(std::vector<float>& buf, int bar, const char* line) {
    Tone mallet{.wave = Wave::Soft,
                .volume = 0.3f,
                .env = {.attack = 0.005f, .decay = 0.3f, .sustain = 0.25f, .release = 0.06f}};
    std::istringstream in(line);
    std::string tok;
    int slot = 0, start = -1, note = 0;
    auto flush = [&](int end) {
        if (start < 0) return;
        mallet.from = noteHz(note);
        mallet.length = float(end - start) * kEighth;
        addTone(buf, float(bar) * kBar + float(start) * kEighth, mallet, true);
        start = -1;
    };
    while (in >> tok) {
        if (tok == "-") {
        } else if (tok == ".") {
            flush(slot);
        } else {
            flush(slot);
            start = slot, note = parseNote(tok);
        }
        ++slot;
    }
    flush(slot);
}

// The accompaniment's instruments; pitch and length are set per note.
constexpr Tone kBass{.wave = Wave::Triangle,
                     .volume = 0.4f,
                     .env = {.attack = 0.004f, .decay = 0.2f, .sustain = 0.45f, .release = 0.05f}};
constexpr Tone kArp{.wave = Wave::Sine,
                    .length = 0.28f,
                    .volume = 0.09f,
                    .env = {.attack = 0.004f, .decay = 0.12f, .sustain = 0.1f, .release = 0.05f}};
constexpr Tone kKick{.from = 130,
                     .to = 45,
                     .length = 0.16f,
                     .volume = 0.45f,
                     .env = {.attack = 0.002f, .decay = 0.06f, .sustain = 0, .release = 0.03f}};
constexpr NoiseBurst kSnare{
    .length = 0.12f,
    .volume = 0.12f,
    .env = {.attack = 0.002f, .decay = 0.04f, .sustain = 0, .release = 0.03f},
    .lowpass = 0.35f};
constexpr NoiseBurst kHat{
    .length = 0.04f,
    .volume = 0.07f,
    .env = {.attack = 0.001f, .decay = 0.012f, .sustain = 0, .release = 0.01f},
    .lowpass = 0.4f,
    .highpass = true};

// One bar of bass, broken chord and drums for a chord, from time 0; its tails run past the bar.
// Bars of the same chord sound alike, so each chord is made once.
std::vector<float> accompaniment(const Bar& b, Noise& rng) {
    std::vector<float> buf = silence(kBar);
    // Bass: root, root again on the "and" of two, fifth on four.
    const struct { int slot, eighths, interval; } kBassLine[] = {{0, 3, 0}, {3, 3, 0}, {6, 2, 7}};
    for (auto& n : kBassLine) {
        Tone t = kBass;
        t.from = noteHz(b.root + n.interval);
        t.length = float(n.eighths) * kEighth;
        addTone(buf, float(n.slot) * kEighth, t);
    }
    const int third = b.minor ? 3 : 4;
    const int kBroken[kSlotsPerBar] = {0, third, 7, 12, 7, third, 7, 12};
    for (int s = 0; s < kSlotsPerBar; ++s) {
        const float t = float(s) * kEighth;
        Tone arp = kArp;
        arp.from = noteHz(b.root + 24 + kBroken[s]);
        addTone(buf, t, arp);
        // Kick on one and three, a soft snare on two and four, hats on the off-beats.
        if (s % 4 == 0) addTone(buf, t, kKick);
        if (s % 4 == 2) addNoise(buf, t, kSnare, rng);
        if (s % 2 == 1) addNoise(buf, t, kHat, rng);
    }
    return buf;
}

constexpr int kBars = int(std::size(kTune));

std::vector<float> tune() {
    std::vector<float> out = silence(float(kBars) * kBar);
    Noise rng(0x5EED);
    std::map<std::pair<int, bool>, std::vector<float>> chords;
    for (int i = 0; i < kBars; ++i) {
        const Bar& bar = kTune[i];
        auto [it, fresh] = chords.try_emplace({bar.root, bar.minor});
        if (fresh) it->second = accompaniment(bar, rng);
        addSamples(out, float(i) * kBar, it->second, true);
        melody(out, i, bar.melody);
    }
    normalize(out, kPeak);
    return out;
}

}  // namespace

AudioClip makeMenuMusic() {
    // tune() writes into silence of the bars' length with wrap-around: that is its length.
    return AudioClip("Bg", samplesIn(float(kBars) * kBar), tune);
}

}  // namespace engine
