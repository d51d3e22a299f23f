#pragma once
// The currency holder: the coin and heart counts live in these statics, and the holder mirrors
// them into the stored keys every frame, so any code that changes a count only has to change
// the static. One holder lives from its first scene to the end of the process.

#include <string_view>

#include "platform/core/component.h"
#include "state/store.h"

namespace engine {
class Settings;
}

class store : public engine::Behaviour, public state::store {
  public:
    // A stored count as the game uses it: below 0 (edited, or from a bug of old) it reads as 0.
    static int storedCount(const engine::Settings& prefs, std::string_view key);

    void awake() override;
    void start() override;
    void update() override;
};
