#pragma once
// The rain world's runner (scene "2ndScene", levels 6 to 10). Its one behaviour of its own is
// the background routine: a new instance starts every frame, and the first to finish while the
// run is in play restarts the backdrop's clip and stops all the others.

#include <vector>

#include "platform/core/registry.h"
#include "runner/WorldRunner.h"

class rainingmode : public runner::WorldRunner<rainingmode> {
public:
    float ran = 0;  // the wait last drawn by the background routine

    engine::Routine background();

    static const runner::WorldDef& world();
    static const engine::HandlerTable<rainingmode> handlers;

    // Instances that started in the same frame of frozen time keep at most this many: only the
    // soonest of them can finish first, so the rest would never matter. This keeps memory and
    // frame cost flat however long the game stays paused.
    static constexpr size_t kKeptPerStart = 16;
    size_t pendingBackgrounds() const { return pending_.size(); }

protected:
    void afterCamera() override;

private:
    struct Pending {
        uint64_t id;
        double started;  // scaled time
        double due;
    };
    std::vector<Pending> pending_;
};
