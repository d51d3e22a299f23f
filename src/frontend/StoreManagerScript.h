#pragma once

// Holder of the flag that tells the coin store to reload its balance: a runner raises it when
// a continue is refused for lack of hearts and the buy-hearts prompt opens.
class StoreManagerScript {
  public:
    static bool isOnceUpdateValue;
};
