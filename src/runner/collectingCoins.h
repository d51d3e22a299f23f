#pragma once
// Coin pickup on the character: every trigger it enters is a coin.

#include "platform/core/component.h"

class collectingCoins : public engine::Behaviour {
  public:
    void onTriggerEnter(engine::Collider& coin) override;
};
