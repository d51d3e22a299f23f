// The runner: contacts by tag, pickups, star power and the gun.

#include "runner/RunnerCore.h"

#include "platform/core/engine.h"
#include "platform/core/saturate.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/controller_hit.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/widgets.h"
#include "runner/runner_detail.h"
#include "state/SoundHandler.h"
#include "state/store.h"

namespace runner {
using namespace detail;

// --- Contacts ---------------------------------------------------------------------------------

void RunnerCore::onControllerColliderHit(const engine::ControllerColliderHit& hit) {
    GameObject& other = *hit.gameObject;
    // The flags are those of the move before this one, as the controller keeps them.
    CollisionFlags f = hit.controller->collisionFlags();
    const std::string& tag = other.tag();
    // Rules are tried in table order and the first one whose tag and condition both hold ends the
    // search. A rule whose condition fails does not stop a later rule for the same tag, so the
    // order of the table matters.
    for (const ContactRule& r : def_.contacts) {
        if (tag != r.tag) continue;
        // Standing only needs the Below bit, so touching a side as well still counts. NoneOrAbove
        // compares the whole value: Above together with a side does not hold.
        bool holds = r.when == When::Always ||
                     (r.when == When::Standing && engine::has(f, CollisionFlags::Below)) ||
                     (r.when == When::NoneOrAbove &&
                      (exactly(f, CollisionFlags::None) || exactly(f, CollisionFlags::Above)));
        if (!holds) continue;
        applyContact(r.outcome, other, f);
        break;
    }
    // Runs for each contact, whether or not a rule applied, so pickups need no entry in the
    // contact table.
    collectPowerUp(other);
}

void RunnerCore::applyContact(Outcome outcome, GameObject& other, CollisionFlags f) {
    switch (outcome) {
        case Outcome::Defeat:
            defeat(other);
            break;
        case Outcome::StarKillOrDeath:
            if (starPower)
                starKill(other, false);
            else
                obstacleDeath();
            break;
        case Outcome::StarKillSquashOrDeath:
            if (starPower)
                starKill(other, true);
            else
                obstacleDeath();
            break;
        case Outcome::Roof:
            // The push down applies when the head alone touched, and on no contact flags only in
            // worlds that ask for it. LowerRoof below makes that second case unconditional.
            if (exactly(f, CollisionFlags::Above) ||
                (def_.roofPushOnNone && exactly(f, CollisionFlags::None)))
                moveDirection.y -= 5;
            // Landing on top of a roof counts as landing: the state becomes LOWER_JUMP.
            if (exactly(f, CollisionFlags::Below)) playerState = LOWER_JUMP;
            break;
        case Outcome::LowerRoof:
            if (exactly(f, CollisionFlags::Above) || exactly(f, CollisionFlags::None))
                moveDirection.y -= 5;
            break;
        case Outcome::Home:
            onGoal();
            break;
    }
}

void RunnerCore::collectPowerUp(GameObject& other) {
    if (other.compareTag("star")) {
        other.setActive(false);
        state::SoundHandler::istookPower = true;
        starPowerOn();
    }
    // The tags are tested one after another without else, but an object with a single tag enters
    // at most one block. Of the three pickups, only the gun also pays coins.
    if (other.compareTag("gun")) {
        other.setActive(false);
        gunPower = true;
        state::SoundHandler::istookPower = true;
        show(sprite_btn_Fire, true);
        state::store::coin = engine::saturatingAdd(state::store::coin, kCoinsPerObstacle);
    }
    if (other.compareTag("heart")) {
        state::SoundHandler::isHeartPower = true;
        other.setActive(false);
        state::store::heart = engine::saturatingAdd(state::store::heart, 1);
    }
}

void RunnerCore::coinBurst(Vec3 at) {
    engine().instantiate("Prefabs/ScoreCoin", at, engine::Quat::euler(def_.burstRotation));
}

void RunnerCore::defeat(GameObject& o) {
    // Stops only the first listed clip found playing; an object without an Animation is passed
    // over.
    for (auto* clip : def_.defeat.stopClips)
        if (auto* a = o.get<engine::Animation>(); a && a->isPlaying(clip)) {
            a->stop(clip);
            break;
        }
    state::SoundHandler::isObstacleDeath = true;
    // The defeated object stays visible in its flattened shape, so its collider is switched off to
    // keep the runner from hitting it again.
    setColliderEnabled(o, false);
    coinBurst(transform().position());
    Vec3 cs = transform().localScale();
    // The new scale is built from the runner's own scale, not the obstacle's: a runner scale x of
    // 1 and a squash x of 0.5 give the obstacle 1.5, whatever it had before.
    o.transform().setLocalScale({cs.x + def_.defeat.squash.x, cs.y, cs.z + def_.defeat.squash.y});
    Vec3 lp = o.transform().localPosition();
    o.transform().setLocalPosition(
        {lp.x, lp.y - def_.defeat.lower, def_.defeat.zeroZ ? 0.0f : lp.z});
    state::store::coin = engine::saturatingAdd(state::store::coin, kCoinsPerObstacle);
}

// Unlike defeat, this hides the obstacle at once, so no clip is stopped and no collider switched
// off. The burst and the coins are the same.
void RunnerCore::starKill(GameObject& o, bool squash) {
    state::SoundHandler::isObstacleDeath = true;
    o.setActive(false);
    coinBurst(transform().position());
    if (squash) {
        Vec3 cs = transform().localScale();
        o.transform().setLocalScale(
            {cs.x + def_.defeat.squash.x, cs.y, cs.z + def_.defeat.squash.y});
    }
    state::store::coin = engine::saturatingAdd(state::store::coin, kCoinsPerObstacle);
}

void RunnerCore::onGoal() {
    // A gameEndLevel of 0 means the world has no final level. On the final level nothing is
    // unlocked and the next button is hidden.
    bool gameEnds = def_.gameEndLevel && level() == def_.gameEndLevel;
    if (def_.unlockAtGoal && !gameEnds) unlockNextLevel();
    state::SoundHandler::isLevelCompleted = true;
    // Stops the run without raising counter or touching the time scale, so this is not the pause
    // that the pause button makes and undoes.
    gamestate = PAUSE;
    show(sprite_nextLevel, true);
    if (gameEnds) show(nextButton_, false);
    show(sprite_btn_Pause, false);
    show(sprite_btn_Fire, false);
}

// --- Star and gun power -----------------------------------------------------------------------

void RunnerCore::starPowerOn() {
    // Without secondStarExtends, a star taken under star power changes nothing here. With it, the
    // limit is counted anew from now, so leftover time is replaced, not added.
    if (starPower && !def_.secondStarExtends) return;
    starPower = true;
    state::SoundHandler::isStarPower = true;
    starPowerTimeLimit = currentTime + kStarSeconds;
}

// Protection after a saved run uses the same flag and limit as a star, so starPowerOff ends both.
// It replaces any running limit and does not raise the sound handler's isStarPower.
void RunnerCore::saveMestarPowerOn() {
    starPower = true;
    starPowerTimeLimit = currentTime + kProtectionSeconds;
    gameObject().setLayer("PlayerSaveLayer");
}

void RunnerCore::starPowerOff() {
    // Called each frame while the power lasts, and does nothing until currentTime reaches the
    // limit: a limit of 20 holds at 19.9 and ends at 20. That clock only advances in PLAY, so a
    // pause uses up no power.
    if (starPowerTimeLimit > currentTime) return;
    state::SoundHandler::isStarPower = false;
    starPower = false;
    setSheet({0, 0});
    gameObject().setLayer("Default");
    isSaveYes = false;
}

void RunnerCore::fireBullet() {
    // The count is checked before it is lowered, so it never goes below zero here, and a shot
    // needs a run in play.
    if (gamestate != PLAY || count_bullet <= 0) return;
    --count_bullet;
    state::SoundHandler::isGun = true;
    label_fire->text = std::to_string(count_bullet);
    GameObject* b = engine().instantiate("bullet", transform().position(), {});
    RunnerCore::bullet = b;
    if (auto* body = b->get<engine::Rigidbody>()) body->addImpulse({kBulletImpulse, 0, 0});
    // Gives each bullet a limited life, so shots that hit nothing do not pile up.
    engine().destroy(b, kBulletLife);
}

}  // namespace runner
