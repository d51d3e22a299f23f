/*
 * Counts the coin with a saturating add, so a full balance cannot wrap, requests its sound and
 * hides it.
 */
#include "runner/collectingCoins.h"

#include "platform/core/saturate.h"
#include "platform/physics/collider.h"
#include "state/SoundHandler.h"
#include "state/store.h"

void collectingCoins::onTriggerEnter(engine::Collider& coin) {
    state::store::coin = engine::saturatingAdd(state::store::coin, 1);
    state::SoundHandler::isCoin = true;
    coin.gameObject().setActive(false);
}
