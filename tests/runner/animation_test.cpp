// The pictures on the two pages (the dragon's window is among every world's animation windows,
// tests/worlds/animation_test.cpp).

#include "platform/anim/animation.h"
#include "platform/ui/widgets.h"
#include "runner/playerAnimation.h"
#include "support/runner_fixture.h"

namespace runnertest {
namespace {

using MC = moveCharacter;

struct PictureCase {
    const char* name;
    const char* page;
    const char* picture;
    std::vector<std::string> frames;
    float period;
};

class PagePicture : public RunnerTest, public ::testing::WithParamInterface<PictureCase> {
  protected:
    std::string shown() { return sprite(GetParam().picture); }
    // Frames until the picture changes; returns how many it took.
    int untilChange(int max = 60) {
        std::string was = shown();
        for (int i = 1; i <= max; ++i) {
            frames(1);
            if (shown() != was) return i;
        }
        return -1;
    }
};

TEST_P(PagePicture, CyclesItsFramesAndGoesOnWhereItStoppedWhenShownAgain) {
    const PictureCase& c = GetParam();
    launch();
    // A blank picture first, so that the first frame shows as a change too.
    obj(c.picture).get<engine::UISprite>()->spriteName = "blank";
    obj(c.page).setActive(true);
    const int period = int(c.period * 60 + 0.5f);
    std::vector<std::string> seen;
    for (size_t i = 0; i < c.frames.size() + 2; ++i) {
        int n = untilChange();
        ASSERT_GT(n, 0) << "the picture stopped changing";
        if (i > 0) {
            EXPECT_NEAR(n, period, 1) << "one frame every " << c.period << " s";
        }
        seen.push_back(shown());
    }
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], c.frames[i % c.frames.size()]) << "change " << i;

    // Hidden and shown again: the counter goes on, the timer starts over.
    obj(c.page).setActive(false);
    frames(10);
    obj(c.page).setActive(true);
    int n = untilChange();
    EXPECT_NEAR(n, period, 1);
    EXPECT_EQ(shown(), c.frames[seen.size() % c.frames.size()])
        << "the cycle continues where it stopped";
}

INSTANTIATE_TEST_SUITE_P(Pages, PagePicture,
                         ::testing::Values(PictureCase{"LevelCompleted",
                                                       "nextLevelPage",
                                                       "player",
                                                       {"1", "3", "5", "7", "9", "11", "13", "15"},
                                                       0.1f},
                                           PictureCase{"Crying",
                                                       "replayPage",
                                                       "player2",
                                                       {"zidev_cry_1", "zidev_cry_2", "zidev_cry_3",
                                                        "zidev_cry_4"},
                                                       0.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace runnertest
