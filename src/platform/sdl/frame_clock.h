#pragma once
// The real time between frames, from SDL's high-resolution counter. The engine caps it.

#include <SDL2/SDL.h>

namespace engine::sdl {

class FrameClock {
  public:
    FrameClock() : last_(SDL_GetPerformanceCounter()) {}
    // Seconds since the previous call (or since construction).
    double tick() {
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = double(now - last_) / double(SDL_GetPerformanceFrequency());
        last_ = now;
        return dt;
    }

  private:
    Uint64 last_;
};

}  // namespace engine::sdl
