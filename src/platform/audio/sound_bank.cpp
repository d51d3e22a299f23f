/*
 * Builds the game's sounds from code. Each recipe starts with an empty buffer, layers tones and
 * noise bursts into it at given start times and returns it. makeGameSounds() wraps the recipes in
 * clips whose length is known at once, while the samples are made and levelled only when something
 * first asks for them. The menu tune joins the list last, with a maker of its own.
 */
#include "platform/audio/sound_bank.h"

#include <cmath>

#include "platform/audio/synth.h"

namespace engine {
namespace {
using namespace synth;

// Set first; limitLoudness() may then bring a sound below this peak, but never above it.
constexpr float kEventPeak = 0.8f;
constexpr float kEventLoudness = 0.3f;  // RMS: a buzzy square must not shout over a soft chime

// Envelopes that the sounds share.
constexpr Envelope kPluck{.attack = 0.002f, .decay = 0.06f, .sustain = 0, .release = 0.01f};
constexpr Envelope kBlip{.attack = 0.002f, .decay = 0.12f, .sustain = 0.3f, .release = 0.03f};
constexpr Envelope kHeld{.attack = 0.01f, .decay = 0.3f, .sustain = 0.6f, .release = 0.08f};

// Notes one after another, each `step` seconds apart, each ringing for `ring` seconds.
void run(std::vector<float>& b, float start, std::initializer_list<int> notes, float step,
         float ring, Tone base) {
    float t = start;
    for (int n : notes) {
        // base is a copy, so the caller's tone keeps its own pitch and length and can be changed
        // for the next call, as tapToRun() does.
        base.from = noteHz(n);
        base.length = ring;
        addTone(b, t, base);
        t += step;
    }
}

std::vector<float> jump() {
    std::vector<float> b;
    addTone(b, 0,
            {.wave = Wave::Square,
             .from = 280,
             .to = 680,
             .length = 0.17f,
             .volume = 0.5f,
             .env = kBlip,
             .duty = 0.25f});
    // An octave above the square at both ends (2 x 280 = 560, 2 x 680 = 1360), so the two sweeps
    // rise together.
    addTone(b, 0,
            {.wave = Wave::Triangle,
             .from = 560,
             .to = 1360,
             .length = 0.17f,
             .volume = 0.2f,
             .env = kBlip});
    return b;
}

std::vector<float> buttonClick() {
    std::vector<float> b;
    // A generator of the recipe's own with a fixed seed: the burst does not depend on which sounds
    // were made before it.
    Noise rng(101);
    addNoise(b, 0,
             {.length = 0.012f, .volume = 0.4f, .env = kPluck, .lowpass = 0.5f, .highpass = true},
             rng);
    addTone(b, 0,
            {.from = 1250,
             .length = 0.05f,
             .volume = 0.6f,
             .env = {.attack = 0.001f, .decay = 0.015f, .sustain = 0, .release = 0.005f}});
    return b;
}

std::vector<float> buttonClip() {  // the leaderboard's click: a woody knock, lower than ButtonClick
    std::vector<float> b;
    addTone(b, 0,
            {.wave = Wave::Soft,
             .from = 760,
             .to = 560,
             .length = 0.08f,
             .volume = 0.7f,
             .env = {.attack = 0.001f, .decay = 0.025f, .sustain = 0, .release = 0.01f}});
    // Comes 30 ms late, at twice the knock's starting pitch (2 x 760 = 1520).
    addTone(b, 0.03f,
            {.wave = Wave::Sine, .from = 1520, .length = 0.04f, .volume = 0.25f, .env = kPluck});
    return b;
}

std::vector<float> catSound() {  // "mee-ow"
    std::vector<float> b;
    Tone t{.wave = Wave::Saw,
           .from = 520,
           .to = 800,
           .length = 0.2f,
           .volume = 0.35f,
           .env = {.attack = 0.03f, .decay = 1, .sustain = 1, .release = 0.0f},
           .vibratoHz = 6,
           .vibratoSemitones = 0.3f};
    addTone(b, 0, t);
    // The "ow" takes over at 0.2 s, just where the "mee" stops: same 800 Hz, no release before it
    // and no attack after it, so the two parts join without a dip.
    t.from = 800, t.to = 430, t.length = 0.38f,
    t.env = {.attack = 0, .decay = 0.3f, .sustain = 0.4f, .release = 0.12f};
    addTone(b, 0.2f, t);
    // A sine an octave above the "mee" alone: 1040 to 1600 is twice 520 to 800. Only the attack is
    // set again; decay, sustain and release stay as the "ow" left them.
    t.wave = Wave::Sine, t.volume = 0.3f;
    t.from = 1040, t.to = 1600, t.length = 0.2f, t.env.attack = 0.03f;
    addTone(b, 0, t);
    return b;
}

std::vector<float> levelCompleted() {  // a little fanfare: C E G, then a held high C
    std::vector<float> b;
    Tone lead{.wave = Wave::Square, .volume = 0.22f, .env = kBlip, .duty = 0.5f};
    // The notes start at 0, 0.12 and 0.24 s, so the high C at 0.36 s falls on the next step.
    run(b, 0, {72, 76, 79}, 0.12f, 0.12f, lead);
    Tone high{.wave = Wave::Square,
              .from = noteHz(84),
              .length = 0.7f,
              .volume = 0.22f,
              .env = kHeld,
              .vibratoHz = 5.5f,
              .vibratoSemitones = 0.25f};
    addTone(b, 0.36f, high);
    // Two softer tones fill in the chord below the lead: the C an octave down (72) and the E (76).
    // They keep its length, envelope and vibrato.
    high.wave = Wave::Soft, high.volume = 0.35f, high.from = noteHz(72);
    addTone(b, 0.36f, high);
    high.from = noteHz(76);
    addTone(b, 0.36f, high);
    return b;
}

std::vector<float> expandButton() {  // a short whoosh upward
    std::vector<float> b;
    Noise rng(202);
    addNoise(b, 0,
             {.length = 0.22f,
              .volume = 0.5f,
              .env = {.attack = 0.08f, .decay = 0.1f, .sustain = 0.2f, .release = 0.08f},
              .lowpass = 0.15f},
             rng);
    // Starts within the noise's slow attack of 0.08 s, so the pitch is there first and the whoosh
    // swells around it.
    addTone(b, 0.02f, {.from = 380, .to = 950, .length = 0.18f, .volume = 0.35f, .env = kBlip});
    return b;
}

std::vector<float> heartPower() {  // two heartbeats, then a warm chime
    std::vector<float> b;
    Tone beat{.wave = Wave::Sine,
              .from = 110,
              .to = 70,
              .length = 0.14f,
              .volume = 0.8f,
              .env = {.attack = 0.003f, .decay = 0.05f, .sustain = 0, .release = 0.02f}};
    addTone(b, 0, beat);
    addTone(b, 0.17f, beat);
    Tone chime{.wave = Wave::Soft, .length = 0.45f, .volume = 0.35f, .env = kHeld};
    run(b, 0.3f, {76, 83}, 0.1f, 0.45f, chime);
    return b;
}

std::vector<float> levelButton() {  // a bright pluck and its fifth
    std::vector<float> b;
    Tone pluck{.wave = Wave::Soft,
               .volume = 0.5f,
               .env = {.attack = 0.002f, .decay = 0.05f, .sustain = 0.1f, .release = 0.03f}};
    // 88 is seven semitones above 81. It enters after 0.045 s, while the first note still has most
    // of its 0.14 s to go, so the two ring together.
    run(b, 0, {81, 88}, 0.045f, 0.14f, pluck);
    return b;
}

std::vector<float> tapToRun() {  // "ready, go": a quick run upward
    std::vector<float> b;
    Tone step{.wave = Wave::Square, .volume = 0.25f, .env = kBlip, .duty = 0.25f};
    run(b, 0, {67, 72, 76}, 0.06f, 0.07f, step);
    step.env = kHeld;
    // Continues the run in time, at 3 x 0.06 = 0.18 s; with a single note the step does not
    // matter.
    run(b, 0.18f, {79}, 0, 0.2f, step);
    return b;
}

std::vector<float> coin() {  // the classic two-note coin
    std::vector<float> b;
    addTone(b, 0,
            {.wave = Wave::Square,
             .from = noteHz(83),
             .length = 0.07f,
             .volume = 0.35f,
             .env = {.attack = 0.001f, .decay = 1, .sustain = 1, .release = 0.005f}});
    // Enters as the first note's 0.07 s are up, five semitones higher. The first holds its full
    // level (sustain 1), while this one decays to 0.15 and rings out.
    addTone(b, 0.07f,
            {.wave = Wave::Square,
             .from = noteHz(88),
             .length = 0.28f,
             .volume = 0.35f,
             .env = {.attack = 0.001f, .decay = 0.09f, .sustain = 0.15f, .release = 0.05f}});
    return b;
}

std::vector<float> tookPower() {  // a rising, wobbling power-up sweep
    std::vector<float> b;
    addTone(b, 0,
            {.wave = Wave::Triangle,
             .from = 300,
             .to = 1250,
             .length = 0.5f,
             .volume = 0.55f,
             .env = kHeld,
             .vibratoHz = 14,
             .vibratoSemitones = 1.2f});
    // Half the triangle's pitch at both ends (150 to 300, 625 to 1250) and without vibrato: a
    // steady layer under the wobble.
    addTone(b, 0,
            {.wave = Wave::Square,
             .from = 150,
             .to = 625,
             .length = 0.5f,
             .volume = 0.12f,
             .env = kHeld,
             .duty = 0.3f});
    return b;
}

std::vector<float> starPower() {  // sparkles climbing and falling
    std::vector<float> b;
    Tone spark{.wave = Wave::Sine, .volume = 0.35f, .env = kPluck};
    run(b, 0, {84, 88, 91, 96, 91, 88, 86, 89, 93, 98, 93, 89, 84, 88, 91, 96, 100}, 0.07f, 0.12f,
        spark);
    Noise rng(303);
    // The last of the seventeen notes starts at 16 x 0.07 = 1.12 s, so 1.2 s of faint hiss lies
    // under every start.
    addNoise(b, 0,
             {.length = 1.2f, .volume = 0.06f, .env = kHeld, .lowpass = 0.3f, .highpass = true},
             rng);
    return b;
}

std::vector<float> gun() {  // "pew"
    std::vector<float> b;
    addTone(b, 0,
            {.wave = Wave::Square,
             .from = 1500,
             .to = 170,
             .length = 0.15f,
             .volume = 0.45f,
             .env = kBlip,
             .duty = 0.4f});
    Noise rng(404);
    addNoise(b, 0, {.length = 0.06f, .volume = 0.35f, .env = kPluck, .lowpass = 0.6f}, rng);
    return b;
}

std::vector<float> playerDeath() {  // a sad trombone: wah, wah, wah, waaah
    std::vector<float> b;
    Tone wah{.wave = Wave::Square,
             .volume = 0.25f,
             .env = {.attack = 0.02f, .decay = 0.2f, .sustain = 0.7f, .release = 0.05f}};
    run(b, 0, {67, 66, 65}, 0.28f, 0.26f, wah);
    // The fourth step, at 3 x 0.28 = 0.84 s: one semitone below the run's last note, sliding down
    // one more.
    wah.from = noteHz(64), wah.to = noteHz(63), wah.length = 0.7f;
    wah.vibratoHz = 5, wah.vibratoSemitones = 0.5f, wah.env.release = 0.2f;
    addTone(b, 0.84f, wah);
    return b;
}

std::vector<float> obstacleDeath() {  // a squashy pop
    std::vector<float> b;
    addTone(b, 0,
            {.wave = Wave::Sine,
             .from = 280,
             .to = 55,
             .length = 0.2f,
             .volume = 0.8f,
             .env = {.attack = 0.002f, .decay = 0.07f, .sustain = 0, .release = 0.03f}});
    Noise rng(505);
    addNoise(b, 0, {.length = 0.12f, .volume = 0.5f, .env = kBlip, .lowpass = 0.25f}, rng);
    return b;
}

// Turns a sound down to the given RMS, never up. A plain square wave at a peak of 0.8 also has an
// RMS of 0.8, so with a limit of 0.3 its samples are multiplied by 0.375 and its peak drops to
// 0.3.
void limitLoudness(std::vector<float>& s, float rms) {
    double sum = 0;
    for (float v : s)
        sum += double(v) * v;
    float now = float(std::sqrt(sum / double(s.size())));
    // Silence has an RMS of 0 and leaves here, before the division.
    if (now <= rms) return;
    for (float& v : s)
        v *= rms / now;
}

struct Recipe {
    const char* name;
    // A plain function pointer, so the table can be constexpr and a maker can copy it cheaply.
    std::vector<float> (*make)();
};

// The names are the keys for AudioClips::find(), which compares them exactly, case included. A
// name used twice would leave only the later clip in the library.
constexpr Recipe kEventSounds[] = {
    {"Jump", jump},
    {"ButtonClick", buttonClick},
    {"CatSound", catSound},
    {"LevelCompleted", levelCompleted},
    {"ExpandButton", expandButton},
    {"HeartPower", heartPower},
    {"LevelButton", levelButton},
    {"tapToRun", tapToRun},
    {"Coin", coin},
    {"tookPower", tookPower},
    {"StarPower", starPower},
    {"Gun", gun},
    {"PlayerDeath", playerDeath},
    {"ObstacleDeath", obstacleDeath},
    {"ButtonClip", buttonClip},
};

}  // namespace

std::vector<AudioClip> makeGameSounds() {
    std::vector<AudioClip> out;
    // The maker captures just the function pointer, by value, so it can run long after this loop
    // and on another thread. It has to give as many samples as measure() reported.
    for (const Recipe& r : kEventSounds)
        out.emplace_back(r.name, measure(r.make), [make = r.make] {
            std::vector<float> s = make();
            // The peak comes first because the loudness limit compares with a fixed RMS; the other
            // way round, normalize() could raise a sound above the limit again.
            normalize(s, kEventPeak);
            limitLoudness(s, kEventLoudness);
            return s;
        });
    // The tune sets its own peak in its maker and does not pass through the loudness limit.
    out.push_back(makeMenuMusic());
    return out;
}

}  // namespace engine
