#include <gtest/gtest.h>

#include "engine/math/Math.h"

using namespace Engine;

namespace {

TEST(MathTest, MoveTowardsStepsAlongTheLineAndStopsAtTheTarget) {
    struct Case {
        Vector3 current, target;
        float maxDelta;
        Vector3 expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3.0f, {3, 0, 0}},    // part of the way
        {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}},  // along the diagonal
        {{0, 0, 0}, {3, 4, 0}, 5.0f, {3, 4, 0}},     // exactly there
        {{0, 0, 0}, {3, 4, 0}, 50.0f, {3, 4, 0}},    // never past it
        {{1, 1, 1}, {1, 1, 1}, 1.0f, {1, 1, 1}},     // already there
        {{0, 0, 0}, {10, 0, 0}, -2.0f, {-2, 0, 0}},  // a negative step moves away
        {{0, 0, 0}, {10, 0, 0}, 0.0f, {0, 0, 0}},    // no step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "delta " << c.maxDelta << " to x " << c.target.x);
        Vector3 got = MoveTowards(c.current, c.target, c.maxDelta);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
    }
}

}  // namespace
