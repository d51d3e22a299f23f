#include "runner/CoinsRotate.h"

#include <limits>

#include "platform/core/engine.h"
#include "state/worlds.h"

namespace {
constexpr float kRadiansPerSecond = 2.3f;

// Every coin turns by the same angle in a frame: the turn is worked out once.
engine::Quat turnBy(float degrees) {
    static thread_local float last = std::numeric_limits<float>::quiet_NaN();
    static thread_local engine::Quat q;
    if (!(degrees == last)) q = engine::Quat::angleAxis(degrees, engine::kUp), last = degrees;
    return q;
}
}  // namespace

void CoinsRotate::update() {
    bool anyPlay = false;
    for (auto& w : state::worlds())
        anyPlay |= w.run->gamestate == state::PLAY;
    if (!anyPlay) return;
    transform().spin(turnBy(kRadiansPerSecond * engine().deltaTime() * engine::kRad2Deg));
}
