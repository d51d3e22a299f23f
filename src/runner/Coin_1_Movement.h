#pragma once
// The coin burst of a defeated obstacle: it flies to the score display and vanishes there.

#include "platform/core/component.h"
#include "platform/core/math.h"

class Coin_1_Movement : public engine::Behaviour {
  public:
    engine::GameObject* obj_showScoreSprite = nullptr;
    engine::Vec3 coinTO_Move_andDestroy_at;

    void start() override;
    void update() override;
};
