#pragma once
// The currency holder: the coin and heart counts live in these statics, and the holder mirrors
// them into the stored keys every frame, so any code that changes a count only has to change
// the static. One holder lives from its first scene to the end of the process.

#include "platform/core/component.h"
#include "state/store.h"

class store : public engine::Behaviour, public state::store {
  public:
    void awake() override;
    void start() override;
    void update() override;
};
