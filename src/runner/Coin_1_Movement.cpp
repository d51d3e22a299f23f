/*
 * Moves the object a step per frame toward a point fixed at start, then destroys it on arrival.
 */
#include "runner/Coin_1_Movement.h"

#include "platform/core/engine.h"

namespace {
constexpr float kSpeed = 13;               // units a second
constexpr engine::Vec3 kBeside{-5, 4, 0};  // from the score display's position
constexpr float kArrived = 1e-4f;
}  // namespace

void Coin_1_Movement::start() {
    obj_showScoreSprite = &requireObject("showScoreSprite");
    coinTO_Move_andDestroy_at = obj_showScoreSprite->transform().position() + kBeside;
}

void Coin_1_Movement::update() {
    auto& t = transform();
    // Scaling by the frame time keeps the pace independent of the frame rate: a 0.02 second frame
    // allows a step of 0.26 units.
    engine::Vec3 p = engine::Vec3::moveTowards(t.localPosition(), coinTO_Move_andDestroy_at,
                                               kSpeed * engine().deltaTime());
    t.setLocalPosition(p);
    if (engine::Vec3::distance(p, coinTO_Move_andDestroy_at) <= kArrived)
        engine().destroy(&gameObject());
}
