#pragma once
// The coin and heart counts. The currency holder (frontend/store) inherits them and mirrors them
// into the stored keys every frame, so any code that changes a count only changes the static.

namespace state {

struct store {
    static int coin;
    static int heart;
};

}  // namespace state
