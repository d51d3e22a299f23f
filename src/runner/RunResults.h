#pragma once
// The results of the run on the pages that end it (after a death, at the goal): the score, which
// is the coin count, what this run added to it, and the best score.
//     {"type": "RunResults", "replay": "../replayPage/results", "levelDone": "..."}

#include <string>

#include "platform/core/component.h"

namespace runner {

class RunResults : public engine::Behaviour {
  public:
    engine::GameObject* replay = nullptr;     // a label on the page after a death
    engine::GameObject* levelDone = nullptr;  // a label on the level-completed page

    void configure(engine::Config& c) override;
    void start() override;
    void update() override;

    // "Score 1234 (+56 this run)" over "Best 1300"
    static std::string text(int score, int gained, int best);

  private:
    int last_ = 0;    // the coin count seen in the last frame
    int gained_ = 0;  // what the run picked up (a purchase in the store takes none of it back)
};

}  // namespace runner
