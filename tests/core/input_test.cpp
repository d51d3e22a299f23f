// Touches, the "Jump" button and the back key as one frame sees them.
#include <gtest/gtest.h>

#include "platform/core/input.h"

using namespace engine;

TEST(Input, ATouchShowsEachPhaseInItsOwnFrame) {
    Input in;
    in.queueTouch(0, TouchPhase::Began, {100, 50});
    in.queueTouch(0, TouchPhase::Ended, {100, 80});  // the same frame: the end waits a frame
    // beginFrame takes the queued events into the frame, but at most one phase change for a
    // finger. Had both been merged, the game would miss the touch's beginning.
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(in.touch(0).position, Vec2(100, 50));
    in.beginFrame();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(in.touch(0).position, Vec2(100, 80));
    // Nothing is queued any more: a touch disappears by itself in the frame after its end.
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(Input, MovesAccumulateAndStillTouchesAreStationary) {
    Input in;
    in.queueTouch(3, TouchPhase::Began, {0, 0});
    in.beginFrame();
    in.queueTouch(3, TouchPhase::Moved, {5, 5});
    in.queueTouch(3, TouchPhase::Moved, {10, 20});
    in.beginFrame();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    // The delta covers the whole frame, from (0, 0) to (10, 20), not just the last event's step of
    // (5, 15).
    EXPECT_EQ(in.touch(0).deltaPosition, Vec2(10, 20));
    in.beginFrame();
    // A finger that is down but sent no event stays in the list.
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    // The argument of touch() is a place in the list, not the finger's id.
    EXPECT_EQ(in.touch(0).fingerId, 3);
}

TEST(Input, ButtonDownLastsOneFrameAndAQuickTapStillCounts) {
    Input in;
    in.queueButton("Jump", true);
    in.queueButton("Jump", false);
    // Press and release are both waiting here. The press is shown first and the release held for
    // the next frame, or the tap would be lost.
    in.beginFrame();
    EXPECT_TRUE(in.buttonDown("Jump"));
    EXPECT_TRUE(in.button("Jump"));
    in.beginFrame();
    EXPECT_FALSE(in.buttonDown("Jump"));
    EXPECT_TRUE(in.buttonUp("Jump"));
    in.beginFrame();
    EXPECT_FALSE(in.button("Jump"));
    // The back key has no release event: it is down for one frame and then clears itself.
    in.queueBackKey();
    in.beginFrame();
    EXPECT_TRUE(in.backKeyDown());
    in.beginFrame();
    EXPECT_FALSE(in.backKeyDown());
}
