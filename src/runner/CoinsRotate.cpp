#include "runner/CoinsRotate.h"

#include "platform/core/engine.h"
#include "runner/RunStates.h"

namespace {
constexpr float kRadiansPerSecond = 2.3f;
}

void CoinsRotate::update() {
    bool anyPlay = false;
    for (auto& s : runner::runStates())
        anyPlay |= s.state->gamestate == 1;
    if (!anyPlay) return;
    auto& t = transform();
    t.rotateAround(t.position(), engine::kUp,
                   kRadiansPerSecond * engine().deltaTime() * engine::kRad2Deg);
}
