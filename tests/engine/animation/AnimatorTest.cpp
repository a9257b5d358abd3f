/*
 * Checks how an animator moves between states and what its clips write to the scene nodes,
 * covering parameters, triggers, Play with and without a start time, and both time sources. The
 * fixture hands a controller to the animator in its constructor, and some tests change the clip or
 * add a state afterwards through the shared pointers, expecting the animator to follow. Play takes
 * visible effect in the next frame, which shows the start without advancing. Tests that need exact
 * times therefore call ShowPlayed before Run.
 */
#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// A ball node with an animator playing "Idle" (empty) or "Jump" (one second, "localPosition.y" from
// 0 to 1), whose rate is the "Speed" parameter; "Jump" returns to "Idle" when it ends, and the
// trigger "Fly" leads from any state to "Fly".
class AnimatorTest : public Testing::EngineTest {
protected:
    AnimatorTest() {
        jumpClip->SetCurve("", "localPosition.y", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
        controller->AddParameter("Speed", AnimatorControllerParameterType::Float, 1.0f);
        controller->AddParameter("Fly", AnimatorControllerParameterType::Trigger);
        // The tests rely on this being the state the animator starts in and falls back to when its
        // object is switched off and on.
        controller->AddState("Idle");
        AnimatorState& jump = controller->AddState("Jump", jumpClip);
        // The parameter's default of 1 keeps the clip's own pace.
        jump.speedParameter = "Speed";
        jump.AddTransition("Idle").hasExitTime = true;
        controller->AddState("Fly");
        controller->layer(0).AddAnyStateTransition("Fly").trigger = "Fly";
        animator.SetRuntimeAnimatorController(controller);
    }

    // Frames of 1/64 s, so that times add up exactly.
    void Run(double seconds) { StepFrames(static_cast<int>(seconds * 64.0 + 0.5), 1.0 / 64.0); }
    // The frame that shows the start of a state Play entered.
    void ShowPlayed() { StepFrames(1, 1.0 / 64.0); }

    float y() const { return ball.transform().localPosition().y; }
    AnimatorStateInfo state() const { return animator.GetCurrentAnimatorStateInfo(0); }

    std::shared_ptr<AnimationClip> jumpClip = std::make_shared<AnimationClip>("Jump");
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Ball");
    GameObject& ball = GameObject::Create("Ball");
    Animator& animator = ball.AddComponent<Animator>();
};

TEST_F(AnimatorTest, JumpAtSpeedTwoFinishesInHalfASecondAndReturnsToIdle) {
    animator.SetFloat("Speed", 2.0f);
    animator.Play("Jump", 0, 0.0f);
    ShowPlayed();
    EXPECT_TRUE(state().IsName("Jump"));
    EXPECT_TRUE(state().IsName("Base Layer.Jump"));
    EXPECT_FLOAT_EQ(y(), 0.0f);

    // A quarter second at speed 2 covers half of the clip, while the reported length stays that of
    // the clip itself.
    Run(0.25);
    EXPECT_NEAR(state().normalizedTime, 0.5f, 1e-4f);
    EXPECT_NEAR(y(), 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(state().length, 1.0f);
    EXPECT_FLOAT_EQ(state().speedMultiplier, 2.0f);

    // Stops one frame short of the end: 16 + 15 = 31 frames at double speed reach 62/64 of the
    // clip. The next frame completes it and the exit transition fires.
    Run(0.25 - 1.0 / 64.0);
    EXPECT_TRUE(state().IsName("Jump"));
    Run(1.0 / 64.0);
    EXPECT_TRUE(state().IsName("Idle"));
    EXPECT_NEAR(y(), 1.0f, 1e-4f);  // the last pose stays
}

TEST_F(AnimatorTest, AReplacedPositionCurveMovesTheNodeAndLeavesTheOtherAxesFree) {
    // Non-zero x and z would reveal an animator that writes the whole position instead of the one
    // animated axis.
    ball.transform().SetLocalPosition({0.3f, 0.0f, 2.0f});
    // Up with slope 4 to 1 at half time and down again: 0.75 at a quarter (see the curve tests).
    jumpClip->SetCurve("", "localPosition.y",
                       AnimationCurve{Keyframe(0.0f, 0.0f, 0.0f, 4.0f), Keyframe(0.5f, 1.0f),
                                      Keyframe(1.0f, 0.0f, -4.0f, 0.0f)});
    // Setting a curve for the same path and property replaces the old one, so the count stays at
    // one.
    ASSERT_EQ(jumpClip->curves().size(), 1u);

    // Passes -1 instead of a layer index, and the state on layer 0 is still expected to be found.
    animator.Play("Jump", -1, 0.0f);
    ShowPlayed();
    Run(0.25);
    EXPECT_NEAR(y(), 0.75f, 1e-4f);
    Run(0.25);
    EXPECT_NEAR(y(), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ball.transform().localPosition().x, 0.3f);
    EXPECT_FLOAT_EQ(ball.transform().localPosition().z, 2.0f);
}

TEST_F(AnimatorTest, PlayWithoutATimeKeepsARunningStateAndWithATimeRestartsIt) {
    animator.Play("Jump");
    ShowPlayed();
    Run(0.5);
    float running = state().normalizedTime;
    EXPECT_NEAR(running, 0.5f, 1e-4f);
    // The state is already running, so this call must not rewind it: one more frame takes it from
    // 0.5 to about 0.516.
    animator.Play("Jump");
    Run(1.0 / 64.0);
    EXPECT_GT(state().normalizedTime, running);

    animator.Play("Jump", 0, 0.25f);
    ShowPlayed();
    EXPECT_NEAR(state().normalizedTime, 0.25f, 1e-4f);
    EXPECT_NEAR(y(), 0.25f, 1e-4f);

    animator.Play("Missing");
    EXPECT_TRUE(log().Contains("Animator.Play: state \"Missing\" could not be found"));
    // A name that is not found leaves the running state alone, even after another frame.
    StepFrames(1);
    EXPECT_TRUE(state().IsName("Jump"));
}

TEST_F(AnimatorTest, TriggersFireTheirTransitionOnceAndCanBeReset) {
    animator.SetTrigger("Fly");
    // No frame passes between set and reset, so the trigger is gone before a transition can look
    // at it.
    animator.ResetTrigger("Fly");
    StepFrames(2);
    EXPECT_TRUE(state().IsName("Idle"));

    animator.SetTrigger("Fly");
    StepFrames(1);
    EXPECT_TRUE(state().IsName("Fly"));
    EXPECT_FALSE(animator.GetTrigger("Fly"));  // consumed

    animator.SetFloat("Nope", 1.0f);
    EXPECT_TRUE(log().Contains("Parameter 'Nope' does not exist."));
    // The failed write to an unknown parameter leaves the existing one at its default.
    EXPECT_EQ(animator.GetFloat("Speed"), 1.0f);
}

TEST_F(AnimatorTest, AdvancesByGameTimeUnlessSetToRealTime) {
    Time::SetTimeScale(0.0f);
    animator.Play("Jump", 0, 0.0f);
    Run(0.5);
    EXPECT_FLOAT_EQ(state().normalizedTime, 0.0f);

    animator.SetUpdateMode(Animator::UpdateMode::UnscaledTime);
    // Needs no ShowPlayed: the frames at scale 0 have already shown the start, so all 16 frames
    // here count.
    Run(0.25);
    EXPECT_NEAR(state().normalizedTime, 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, SwitchingOffReturnsToTheDefaultState) {
    animator.Play("Jump", 0, 0.5f);
    StepFrames(1);
    ball.SetActive(false);
    ball.SetActive(true);
    // Read without stepping a frame, so switching off and on must itself bring the state back.
    EXPECT_TRUE(state().IsName("Idle"));
}

TEST_F(AnimatorTest, ClipsDriveChildrenScaleRotationAndActiveAndLoop) {
    GameObject& body = GameObject::Create("Body", &ball.transform());
    GameObject& marker = GameObject::Create("Marker", &body.transform());
    auto spin = std::make_shared<AnimationClip>("Spin");
    spin->SetLooping(true);
    // Paths are relative to the animator's node: an empty one means the node itself, and a slash
    // leads to a grandchild.
    spin->SetCurve("Body", "localEulerAngles.z", AnimationCurve::Linear(0.0f, 0.0f, 2.0f, 180.0f));
    spin->SetCurve("Body", "localScale.x", AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 3.0f));
    spin->SetCurve("Body/Marker", "active", AnimationCurve::Constant(0.0f, 2.0f, 0.0f));
    spin->SetCurve("", "colour", AnimationCurve::Constant(0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(log().Contains("property \"colour\" can not be animated"));
    // The unknown property is logged and its curve dropped, which leaves three of the four.
    EXPECT_EQ(spin->curves().size(), 3u);
    EXPECT_FLOAT_EQ(spin->length(), 2.0f);

    controller->AddState("Spin", spin);
    animator.Play("Spin", 0, 0.0f);
    ShowPlayed();
    // 2.5 s of a 2 s clip are 1.25 passes, so the curves are read at 0.5 s, a quarter of the way:
    // 180 / 4 = 45 degrees and a scale of 1 + 2 / 4 = 1.5.
    Run(2.5);  // half a second into the second pass
    EXPECT_NEAR(state().normalizedTime, 1.25f, 1e-3f);
    EXPECT_NEAR(body.transform().localEulerAngles().z, 45.0f, 0.05f);
    EXPECT_NEAR(body.transform().localScale().x, 1.5f, 1e-3f);
    EXPECT_FALSE(marker.activeSelf());
    EXPECT_TRUE(state().loop);
}

}  // namespace
