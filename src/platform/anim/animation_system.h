#pragma once
// Advances every enabled Animation on an active object once a frame, after the updates and
// the routines, by the scaled frame time (a time scale of 0 freezes the clips).

#include <vector>

#include "platform/core/engine.h"

namespace engine {

class Animation;

class AnimationSystem {
  public:
    explicit AnimationSystem(Engine& engine);
    void frame();

    // Animation components join while they are enabled on an active object.
    void add(Animation* a);
    void remove(Animation* a);

  private:
    Engine& engine_;
    std::vector<Animation*> running_;
};

// Provides the clip library and the animation system, and runs the system after every update.
void attachAnimation(Engine& engine);
void registerAnimComponents();

}  // namespace engine
