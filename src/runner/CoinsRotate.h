#pragma once
// A coin spins about the world's up axis while any world's run is in play.

#include "platform/core/component.h"

class CoinsRotate : public engine::Behaviour {
  public:
    void update() override;
};
