/*
 * Checks that Euler angles in degrees survive conversion to a quaternion and back.
 */
#include <gtest/gtest.h>

#include "platform/core/math.h"

using namespace engine;

TEST(Math, EulerRoundTrip) {
    Quat q = Quat::euler(0, 90, 4);
    Vec3 e = q.eulerAngles();
    EXPECT_NEAR(e.x, 0, 1e-3);
    EXPECT_NEAR(e.y, 90, 1e-3);
    EXPECT_NEAR(e.z, 4, 1e-3);
}
