#pragma once
// A fired bullet: it knocks out the obstacles it hits that a bullet can beat.

#include "platform/core/component.h"

class strikeBullet : public engine::Behaviour {
  public:
    void onCollisionEnter(const engine::Collision& hit) override;
};
