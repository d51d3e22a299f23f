#pragma once
// A sound: mono float PCM at 44100 Hz, made by code at start-up.

#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    static constexpr int kSampleRate = 44100;

    std::string name;
    std::vector<float> samples;

    double duration() const { return double(samples.size()) / kSampleRate; }
};

}  // namespace engine
