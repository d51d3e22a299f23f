#pragma once
// The flag that tells the coin store to reload its balance: a runner raises it when a continue is
// refused for lack of hearts and the buy-hearts prompt opens.

namespace state {

struct StoreManagerScript {
    static bool isOnceUpdateValue;
};

}  // namespace state
