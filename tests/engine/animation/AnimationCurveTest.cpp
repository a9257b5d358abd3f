#include <gtest/gtest.h>

#include <limits>

#include "engine/animation/AnimationCurve.h"

using namespace Engine;

namespace {

// The expected values below are worked out by hand from the cubic Hermite form
// v(s) = (2s³−3s²+1)·v0 + (s³−2s²+s)·Δt·out0 + (−2s³+3s²)·v1 + (s³−s²)·Δt·in1, s = (t − t0) / Δt.
struct Sample {
    float time;
    float expected;
};

void ExpectSamples(const AnimationCurve& curve, std::initializer_list<Sample> samples) {
    for (Sample s : samples) EXPECT_NEAR(curve.Evaluate(s.time), s.expected, 1e-5f) << "at t = " << s.time;
}

TEST(AnimationCurveTest, LinearKeysFollowTheStraightLineAndClampOutsideTheKeys) {
    ExpectSamples(AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 4.0f),
                  {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 1.0f}, {1.5f, 3.0f}, {2.0f, 4.0f}, {9.0f, 4.0f}});
    ExpectSamples(AnimationCurve::Constant(0.0f, 1.0f, 7.0f), {{0.5f, 7.0f}, {3.0f, 7.0f}});
}

TEST(AnimationCurveTest, SmoothKeysFollowTheHermiteSpline) {
    // Flat tangents: v(s) = 3s² − 2s³ between 0 and 1 (EaseInOut scales it to 0..10).
    ExpectSamples(AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 10.0f),
                  {{0.25f, 1.5625f}, {0.5f, 5.0f}, {0.75f, 8.4375f}});

    // (0, 1) leaving with slope 2 to (2, 3) arriving with slope −1; Δt = 2.
    // s = 0.25: 0.84375·1 + 0.140625·2·2 + 0.15625·3 + (−0.046875)·2·(−1) = 1.96875
    // s = 0.5:  0.5·1 + 0.125·2·2 + 0.5·3 + (−0.125)·2·(−1) = 2.75
    AnimationCurve tangents{Keyframe(0.0f, 1.0f, 0.0f, 2.0f), Keyframe(2.0f, 3.0f, -1.0f, 0.0f)};
    ExpectSamples(tangents, {{0.5f, 1.96875f}, {1.0f, 2.75f}});

    // A hop: up with slope 4 to a flat top at 0.5 and down again; s = 0.5 of the first half gives
    // 0.125·0.5·4 + 0.5·1 = 0.75.
    AnimationCurve hop{Keyframe(0.0f, 0.0f, 0.0f, 4.0f), Keyframe(0.5f, 1.0f),
                       Keyframe(1.0f, 0.0f, -4.0f, 0.0f)};
    ExpectSamples(hop, {{0.25f, 0.75f}, {0.5f, 1.0f}, {0.75f, 0.75f}});
}

TEST(AnimationCurveTest, InfiniteTangentHoldsTheValueUntilTheNextKey) {
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve stepped{Keyframe(0.0f, 1.0f, 0.0f, inf), Keyframe(1.0f, 5.0f)};
    ExpectSamples(stepped, {{0.9f, 1.0f}, {1.0f, 5.0f}});
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(1.0f), 0.0f);
    EXPECT_EQ(empty.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    AnimationCurve single{Keyframe(1.0f, 3.0f)};
    ExpectSamples(single, {{0.0f, 3.0f}, {1.0f, 3.0f}, {5.0f, 3.0f}});
    EXPECT_EQ(single.Evaluate(std::numeric_limits<float>::quiet_NaN()), 3.0f);
}

TEST(AnimationCurveTest, KeysStayInTimeOrder) {
    AnimationCurve curve{Keyframe(2.0f, 20.0f), Keyframe(0.0f, 0.0f)};
    EXPECT_EQ(curve[0].time, 0.0f);
    EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1);
    EXPECT_EQ(curve.AddKey(1.0f, 99.0f), -1);  // a key already sits there
    EXPECT_EQ(curve.length(), 3);
    EXPECT_NEAR(curve.Evaluate(1.0f), 10.0f, 1e-6f);
    curve.RemoveKey(1);
    EXPECT_EQ(curve.length(), 2);
    EXPECT_NEAR(curve.Evaluate(1.0f), 10.0f, 1e-6f);  // flat tangents: 0.5 of the way is the middle value
}

}  // namespace
