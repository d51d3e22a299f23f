#pragma once
// Frame time. Game code reads the scaled delta; a time scale of 0 freezes scaled time while
// updates still run.

#include <cstdint>

namespace engine {

struct Time {
    static constexpr double kHeadlessFrame = 1.0 / 60.0;
    static constexpr double kMaxFrame = 0.1;  // a long stall never makes one huge step

    double time = 0;  // scaled seconds since the engine started
    double unscaledTime = 0;
    float deltaTime = 0;  // scaled duration of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    int64_t frameCount = 0;
};

}  // namespace engine
