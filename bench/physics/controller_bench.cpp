// One character-controller move in a track of 500 colliders: ground tiles, obstacles and coins,
// as loose objects or as children of platforms the way the levels build them.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_world.h"

namespace {

using engine::Vec2;

constexpr int kTiles = 200, kObstacles = 150, kCoins = 150;  // 500 colliders
constexpr float kTrack = 200;

void addBox(engine::Engine& e, engine::GameObject* parent, Vec2 at, Vec2 size, bool trigger) {
    auto* o = e.createObject("box", parent);
    o->transform().setPosition({at.x, at.y, 0});
    auto& c = o->add<engine::BoxCollider>();
    c.setSize(size);
    c.isTrigger = trigger;
}

void track(engine::Engine& e, bool underPlatforms) {
    constexpr int kPlatforms = 20;
    engine::GameObject* platforms[kPlatforms] = {};
    if (underPlatforms)
        for (int p = 0; p < kPlatforms; ++p) {
            platforms[p] = e.createObject("platform" + std::to_string(p));
            platforms[p]->transform().setPosition({kTrack / kPlatforms * float(p), 0, 0});
        }
    auto parentAt = [&](float x) {
        return underPlatforms ? platforms[std::min(kPlatforms - 1, int(x / (kTrack / kPlatforms)))]
                              : nullptr;
    };
    for (int i = 0; i < kTiles; ++i) {
        float x = float(i) + 0.5f;
        addBox(e, parentAt(x), {x, -0.5f}, {1, 1}, false);
    }
    // Obstacles sit off the running line so the move stays a plain run over the tiles.
    for (int i = 0; i < kObstacles; ++i) {
        float x = kTrack * float(i) / kObstacles;
        addBox(e, parentAt(x), {x, 6}, {1, 2}, false);
    }
    for (int i = 0; i < kCoins; ++i) {
        float x = kTrack * (float(i) + 0.5f) / kCoins;
        addBox(e, parentAt(x), {x, 1.2f}, {0.4f, 0.4f}, true);
    }
}

void runMoves(benchmark::State& state, bool underPlatforms) {
    engine::Engine e{PLIMBO_DATA_DIR};
    engine::attachPhysics(e);
    track(e, underPlatforms);
    auto* character = e.createObject("character");
    character->transform().setPosition({90, 1.02f, 0});
    auto& c = character->add<engine::CharacterController>();
    int64_t i = 0;
    for (auto _ : state) {
        // Back and forth over 20 units, so every iteration is the same kind of move.
        float dx = (i++ / 200) % 2 ? -0.1f : 0.1f;
        benchmark::DoNotOptimize(c.move({dx, -1.0f / 60, 0}));
    }
    if (!c.isGrounded()) state.SkipWithError("the character fell off the track");
    state.counters["colliders"] = double(engine::attachPhysics(e).colliderCount());
}

void BM_ControllerMove(benchmark::State& state) {
    runMoves(state, false);
}
void BM_ControllerMoveUnderPlatforms(benchmark::State& state) {
    runMoves(state, true);
}

BENCHMARK(BM_ControllerMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ControllerMoveUnderPlatforms)->Unit(benchmark::kMicrosecond);

}  // namespace
