#include "runner/strikeBullet.h"

#include "platform/core/engine.h"
#include "platform/physics/collision.h"
#include "runner/RunnerCore.h"
#include "state/SoundHandler.h"

void strikeBullet::onCollisionEnter(const engine::Collision& hit) {
    engine::GameObject* o = hit.gameObject;
    if (!o || !(o->compareTag("obst1") || o->compareTag("obst3") || o->compareTag("obst4"))) return;
    o->setActive(false);
    engine().instantiate("Prefabs/ScoreCoin", transform().position(),
                         engine::Quat::euler(0, 90, 4));
    state::SoundHandler::isObstacleDeath = true;
    // The newest bullet goes, as the game has it, even when an older one made the hit.
    if (auto* newest = runner::RunnerCore::bullet.get()) engine().destroy(newest);
}
