#include "runner/CoinsRotate.h"

#include "platform/core/engine.h"
#include "state/worlds.h"

namespace {
constexpr float kRadiansPerSecond = 2.3f;
}

void CoinsRotate::update() {
    bool anyPlay = false;
    for (auto& w : state::worlds())
        anyPlay |= w.run->gamestate == state::PLAY;
    if (!anyPlay) return;
    transform().spin(engine::kUp, kRadiansPerSecond * engine().deltaTime() * engine::kRad2Deg);
}
