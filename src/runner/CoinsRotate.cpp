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

// Hundreds of coins ask in every frame: the run found in play last time mostly still is, and
// one look at it answers for them all.
bool anyRunInPlay() {
    static thread_local const state::RunStatics* last = nullptr;
    if (last && last->gamestate == state::PLAY) return true;
    for (auto& w : state::worlds())
        if (w.run->gamestate == state::PLAY) {
            last = w.run;
            return true;
        }
    return false;
}
}  // namespace

void CoinsRotate::update() {
    if (!anyRunInPlay()) return;
    transform().spin(turnBy(kRadiansPerSecond * engine().deltaTime() * engine::kRad2Deg));
}
