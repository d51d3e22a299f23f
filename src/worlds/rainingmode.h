#pragma once
// The rain world's runner; its scene and levels are its row of the world table. Its one
// behaviour of its own is the background routine: a new instance starts every frame, and the
// first to finish while the run is in play restarts the backdrop's clip and stops all the others.

#include <map>
#include <utility>

#include "platform/core/registry.h"
#include "runner/WorldRunner.h"

class rainingmode : public runner::WorldRunner<rainingmode> {
  public:
    float ran = 0;  // the wait last drawn by the background routine

    engine::Routine background();

    static const runner::WorldDef& world();
    static const engine::HandlerTable<rainingmode> handlers;

    // While time stands still every new instance shares its start with the ones before, and
    // instances whose waits end within the same frame's span end together: one of them is kept
    // (with 1/60 s frames they end in exactly the same frame). So however long the game stays
    // paused, at most one instance a frame of the 2-8 s range waits; memory and frame cost
    // stay flat.
    static constexpr double kResolution = 1.0 / 60.0;
    size_t pendingBackgrounds() const { return pending_.size(); }

  protected:
    void afterCamera() override;

  private:
    // The waiting instances by start time and end (in milliseconds).
    std::map<std::pair<double, int64_t>, uint64_t> pending_;
};
