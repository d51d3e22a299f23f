#pragma once
// Marks an object (its root) to survive scene loads, from scene data.

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace engine {

class DontDestroyOnLoad : public Component {
  public:
    void awake() override { engine().dontDestroyOnLoad(&gameObject()); }
};

// Registers the core's own components for scene files.
void registerCoreComponents();

}  // namespace engine
