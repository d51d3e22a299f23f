#include "runner/collectingCoins.h"

#include "frontend/SoundHandler.h"
#include "frontend/store.h"
#include "platform/core/saturate.h"
#include "platform/physics/collider.h"

void collectingCoins::onTriggerEnter(engine::Collider& coin) {
    store::coin = engine::saturatingAdd(store::coin, 1);
    SoundHandler::isCoin = true;
    coin.gameObject().setActive(false);
}
