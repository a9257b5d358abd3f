/*
 * Steps a platform through its side-to-side motion with fixed 0.1 s frames and checks where it
 * turns. Position x changes only while isMove is set, and check tells which bound was reached
 * last: true after maxX, false after minX.
 */
#include "gameplay/MoveToLeftRight.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

class MoveToLeftRightTest : public Testing::EngineTest {};

TEST_F(MoveToLeftRightTest, CrossesBetweenTheBoundsAndTurnsExactlyAtThem) {
    runtime().RegisterScene(0, "A", [] {});
    runtime().LoadSceneNow(0);
    auto& platform = GameObject::Create("platform");
    platform.transform().SetPosition({0.0f, 0.0f, 30.0f});
    auto& motion = platform.AddComponent<MoveToLeftRight>();
    motion.minX = -0.8f;
    motion.maxX = 0.8f;
    motion.speed = 1.0f;
    StepFrames(10, 0.1);
    EXPECT_EQ(platform.transform().position().x, 0.0f);  // still until switched on

    motion.isMove = true;
    // At speed 1 a frame covers 0.1, so 8 frames go from 0 to 0.8 and the 16 after them cover the
    // 1.6 back to -0.8.
    StepFrames(8, 0.1);  // from the centre to maxX in 0.8 s, then it heads back
    EXPECT_FLOAT_EQ(platform.transform().position().x, 0.8f);
    EXPECT_TRUE(motion.check);
    StepFrames(16, 0.1);  // a whole crossing takes 1.6 s
    EXPECT_FLOAT_EQ(platform.transform().position().x, -0.8f);
    EXPECT_FALSE(motion.check);
    EXPECT_EQ(platform.transform().position().z, 30.0f);

    motion.isMove = false;
    StepFrames(5, 0.1);
    EXPECT_FLOAT_EQ(platform.transform().position().x, -0.8f);
}

}  // namespace
