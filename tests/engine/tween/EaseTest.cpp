/*
 * Checks EaseValue directly, with no engine or frames: one loop pins both ends of each listed
 * curve, and a table pins points inside, where curves with the same ends differ.
 */
#include <gtest/gtest.h>

#include "engine/tween/Ease.h"

using namespace Engine;

namespace {

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease ease : {Ease::Linear, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InQuad, Ease::OutQuad,
                      Ease::InOutQuad, Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InBack,
                      Ease::OutBack, Ease::InOutBack}) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-6f);
        EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-6f);
    }
}

TEST(EaseTest, KnownValuesInside) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // OutQuad at 0.25 is 1 - 0.75^2 = 0.4375. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and at 0.75
    // its mirror, 1 - 0.125 = 0.875. InBack mirrors OutBack in the same way: at 0.5 it is 1 -
    // 1.0876975 = -0.0876975, below the start value.
    for (Case c : {
             Case{Ease::Linear, 0.3f, 0.3f},
             Case{Ease::InQuad, 0.5f, 0.25f},
             Case{Ease::OutQuad, 0.5f, 0.75f},
             Case{Ease::OutQuad, 0.25f, 0.4375f},
             Case{Ease::InOutQuad, 0.25f, 0.125f},
             Case{Ease::InOutQuad, 0.75f, 0.875f},
             Case{Ease::InSine, 0.5f, 0.29289322f},      // 1 - cos(pi/4)
             Case{Ease::OutSine, 0.5f, 0.70710678f},     // sin(pi/4)
             Case{Ease::InOutSine, 0.25f, 0.14644661f},  // (1 - cos(pi/4)) / 2
             Case{Ease::InOutSine, 0.5f, 0.5f},
             Case{Ease::InCubic, 0.5f, 0.125f},
             Case{Ease::OutCubic, 0.5f, 0.875f},
             Case{Ease::InOutCubic, 0.25f, 0.0625f},
             // (t-1)^2 ((s+1)(t-1) + s) + 1 with s = 1.70158: overshoots above 1 before settling.
             Case{Ease::OutBack, 0.5f, 1.0876975f},
             Case{Ease::OutBack, 0.8f, 1.0464506f},
             Case{Ease::InBack, 0.5f, -0.0876975f},
         }) {
        // The ease's number and time go into the trace, since the rows share one failing line.
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.ease) << " at " << c.t);
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
    }
}

}  // namespace
