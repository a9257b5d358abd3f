/*
 * Checks single tweens against a clock stepped in fixed frames: values along the ease, time scale,
 * delay, loops, pausing, killing, lost targets and changes made from inside callbacks. A test
 * starts tweens on fresh objects or plain values, steps whole frames, then compares the target,
 * the handle and the counted callbacks with values worked out by hand. Counts keeps the callback
 * tallies, and small components with a colour or a fill take the place of real renderers. The last
 * tests change settings or the set of running tweens mid-run, where the order of tweens within a
 * frame matters.
 */
#include <cmath>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/tween/DOTween.h"
#include "engine/tween/Shortcuts.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// Colour- and fill-bearing stand-ins for renderers and images.
struct Tinted : Component {
    Color tint = Color::white();
    Color color() const { return tint; }
    void SetColor(const Color& c) { tint = c; }
};

struct Filled : Component {
    float fill = 1.0f;
    float fillAmount() const { return fill; }
    void SetFillAmount(float f) { fill = f; }
};

// A shared asset that is not an engine object, like a material held by shared_ptr.
struct SharedTint {
    Color tint = Color::white();
    Color color() const { return tint; }
    void SetColor(const Color& c) { tint = c; }
};

// Tallies how often a tween's callbacks ran. The callbacks hold this object's address, so it must
// stay in place and outlive the tween it watches.
struct Counts {
    int start = 0, update = 0, complete = 0;
    // Takes over the three callbacks of the tween. A later OnUpdate on the returned tween replaces
    // the counting one, so a test that sets its own has to count by itself.
    Tween& Watch(Tween& t) {
        return t.OnStart([this] { ++start; }).OnUpdate([this] { ++update; }).OnComplete([this] {
            ++complete;
        });
    }
};

// Also serves as the tolerance for end times, because a tween's end is seen only at a frame
// boundary.
constexpr double kFrame = 1.0 / 60.0;

class TweenTest : public Testing::EngineTest {
protected:
    Transform& Make(const char* name = "target") { return GameObject::Create(name).transform(); }
    // Real seconds stepped at 60 frames per second until `tween` ends.
    double RealTimeUntilDone(const Tween& tween) {
        return RealTimeUntil([&] { return !tween.IsActive(); });
    }
    void StepSeconds(double seconds) { StepFrames(static_cast<int>(std::lround(seconds / kFrame))); }
};

TEST_F(TweenTest, MoveFollowsTheDefaultOutQuadEaseAndEndsExactly) {
    Transform& t = Make();
    Tween tween = DOLocalMoveX(t, 10.0f, 1.0f);
    StepSeconds(0.5);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75 of the way to 10.
    EXPECT_NEAR(t.localPosition().x, 7.5f, 1e-3f);
    // One axis alone: the others stay free for other code.
    t.SetLocalPosition({t.localPosition().x, 3.0f, 0.0f});
    StepSeconds(0.5);
    // Compared exactly: the last frame has to set the end value itself, not a rounded one near it,
    // and y keeps what the other code wrote.
    EXPECT_EQ(t.localPosition(), Vector3(10.0f, 3.0f, 0.0f));
    EXPECT_FALSE(tween.IsActive());
    // An ended handle still tells that it ran to its end; one ended by the loss of its target
    // reports false.
    EXPECT_TRUE(tween.IsComplete());
}

TEST_F(TweenTest, ScaledTweensStretchWithTheTimeScaleAndRealTimeOnesDoNot) {
    struct Case {
        float timeScale;
        bool realTime;
        double expectedRealSeconds;
    };
    // One tween second takes two real seconds at scale 0.5. With real time on, the scale has no
    // say, so even a scale of 0 lets the tween finish in one second.
    for (Case c :
         {Case{1.0f, false, 1.0}, Case{0.5f, false, 2.0}, Case{0.5f, true, 1.0}, Case{0.0f, true, 1.0}}) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.timeScale << (c.realTime ? " real" : " game"));
        Time::SetTimeScale(c.timeScale);
        Tween tween = DOMoveZ(Make(), 5.0f, 1.0f).SetUpdate(c.realTime);
        EXPECT_NEAR(RealTimeUntilDone(tween), c.expectedRealSeconds, kFrame + 1e-6);
    }
}

TEST_F(TweenTest, StartAndCompleteRunOnceAndUpdateEveryFrame) {
    Counts counts;
    Tween tween = DOScale(Make(), 2.0f, 1.0f);
    counts.Watch(tween);
    // Twice the tween's length, so that any callback running after the end would show in the
    // counts.
    StepSeconds(2.0);
    EXPECT_EQ(counts.start, 1);
    // 60 frames in one second, with the ending frame counted as an update as well.
    EXPECT_EQ(counts.update, 60);
    EXPECT_EQ(counts.complete, 1);
}

// Mid-run frames take a shorter path; what an update callback does to its own tween still counts.
TEST_F(TweenTest, AnUpdateCallbackMayEndOrShortenItsOwnTweenMidRun) {
    Transform& t = Make();
    Counts killed;
    Tween first = DOLocalMoveX(t, 10.0f, 1.0f);
    // This OnUpdate replaces the one set by Watch, so each frame is counted once, here.
    killed.Watch(first).OnUpdate([&] {
        if (++killed.update == 10) first.Kill();
    });
    Counts shortened;
    // Update 70 falls at 70 / 60 = 1.17 s, inside the second loop. Cutting the tween to one loop
    // there puts its end in the past.
    Tween second = DOScale(Make("other"), 2.0f, 1.0f).SetLoops(3);
    shortened.Watch(second).OnUpdate([&] {
        if (++shortened.update == 70) second.SetLoops(1);
    });
    StepSeconds(4.0);
    EXPECT_EQ(killed.update, 10);
    EXPECT_EQ(killed.complete, 0);
    EXPECT_FALSE(first.IsActive());
    // Already past the end of its one loop once shortened: complete at once, OnComplete once.
    EXPECT_EQ(shortened.complete, 1);
    EXPECT_EQ(shortened.update, 70);
    EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenTest, ATweenMadeDuringAFrameFirstMovesInTheNext) {
    struct Mover : MonoBehaviour {
        // Start runs within the first step, so the tween is born in the middle of a frame.
        void Start() override { DOLocalMoveX(transform(), 1.0f, 1.0f).SetEase(Ease::Linear); }
    };
    Transform& t = GameObject::Create("mover").AddComponent<Mover>().transform();
    // The frame that creates the tween gives it no time; the next one moves it by exactly one
    // frame, 1 / 60.
    runtime().Step(kFrame);
    EXPECT_EQ(t.localPosition().x, 0.0f);
    runtime().Step(kFrame);
    EXPECT_NEAR(t.localPosition().x, 1.0f / 60.0f, 1e-5f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenTheTweenStarts) {
    Transform& t = Make();
    Counts counts;
    Tween tween = DOLocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    counts.Watch(tween);
    StepSeconds(0.25);
    EXPECT_EQ(t.localPosition().x, 0.0f);
    EXPECT_EQ(counts.start, 0);
    // Moved during the delay, so a start value taken when the tween was created would be wrong.
    t.SetLocalPosition({4.0f, 0.0f, 0.0f});
    StepSeconds(0.25);
    EXPECT_EQ(counts.start, 1);
    StepSeconds(0.5);
    // Half way from 4, not from 0: 4 + 6 * 0.5 = 7.
    EXPECT_NEAR(t.localPosition().x, 7.0f, 1e-3f);
    EXPECT_NEAR(RealTimeUntilDone(tween), 0.5, kFrame + 1e-6);
    EXPECT_EQ(t.localPosition().x, 10.0f);
}

TEST_F(TweenTest, TheFramePartLeftAfterTheDelayCountsAsTweenTime) {
    // At 30 frames a second a 0.25 s delay runs out 1/60 s into the eighth frame: that much of the
    // frame moves the tween, at every frame rate that does not divide the delay.
    for (double fps : {30.0, 47.0, 97.3}) {
        SCOPED_TRACE(fps);
        Transform& t = Make();
        DOLocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.25f);
        // The first frame that ends past the delay. At 47 frames a second 0.25 * 47 = 11.75 gives
        // 12 frames, and 12 / 47 - 0.25 leaves about 0.005 s of movement.
        int frames = static_cast<int>(std::ceil(0.25 * fps));
        for (int i = 0; i < frames; ++i) runtime().Step(1.0 / fps);
        EXPECT_NEAR(t.localPosition().x, frames / fps - 0.25, 1e-4);
        runtime().Step(1.0 / fps);
        EXPECT_NEAR(t.localPosition().x, (frames + 1) / fps - 0.25, 1e-4);
        // Ends the tween along with its target, so it does not run on into the next frame rate.
        DestroyImmediate(t.gameObject());
    }
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        int loops;
        LoopType type;
        float xAtOneAndAQuarter;
        float xAtEnd;
    };
    // At 1.25 s the second loop is a quarter done: Restart stands at 2.5, Yoyo comes back from 10
    // to 7.5. An even number of yoyo loops ends at the start, an odd one at the far end.
    for (Case c : {Case{2, LoopType::Restart, 2.5f, 10.0f}, Case{2, LoopType::Yoyo, 7.5f, 0.0f},
                   Case{3, LoopType::Yoyo, 7.5f, 10.0f}}) {
        SCOPED_TRACE(::testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        Transform& t = Make();
        Counts counts;
        Tween tween = DOLocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        counts.Watch(tween);
        // The duration covers all loops, not a single one.
        EXPECT_FLOAT_EQ(tween.Duration(), static_cast<float>(c.loops));
        StepSeconds(1.25);
        EXPECT_NEAR(t.localPosition().x, c.xAtOneAndAQuarter, 1e-3f);
        EXPECT_NEAR(RealTimeUntilDone(tween), c.loops - 1.25, kFrame + 1e-6);
        EXPECT_EQ(t.localPosition().x, c.xAtEnd);
        // Start and complete belong to the whole tween; a new loop does not repeat them.
        EXPECT_EQ(counts.start, 1);
        EXPECT_EQ(counts.complete, 1);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    Transform& t = Make();
    Counts counts;
    Tween tween = DOLocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    counts.Watch(tween);
    // 20 loops of half a second and half of the 21st, which runs forward: x is 0.5.
    StepSeconds(10.25);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_NEAR(t.localPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(counts.complete, 0);
    // Completing an endless tween stops it at the end of the loop it is in.
    tween.Kill(true);
    // The 21st loop runs forward, so its end is 1; in a backward loop it would be 0.
    EXPECT_EQ(t.localPosition().x, 1.0f);
    EXPECT_EQ(counts.complete, 1);
}

TEST_F(TweenTest, KillStopsWhereItIsOrCompletesOnRequestAndEndedHandlesDoNothing) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    Counts ca, cb;
    Tween ta = DOLocalMoveX(a, 10.0f, 1.0f);
    Tween tb = DOLocalMoveX(b, 10.0f, 1.0f);
    ca.Watch(ta);
    cb.Watch(tb);
    StepSeconds(0.5);
    // A plain Kill leaves the value at 7.5 and skips OnComplete. Kill(true) jumps to the end and
    // runs it.
    ta.Kill();
    tb.Kill(true);
    EXPECT_NEAR(a.localPosition().x, 7.5f, 1e-3f);
    EXPECT_EQ(b.localPosition().x, 10.0f);
    EXPECT_EQ(ca.complete, 0);
    EXPECT_EQ(cb.complete, 1);
    StepSeconds(1.0);
    EXPECT_NEAR(a.localPosition().x, 7.5f, 1e-3f);

    // Ended and empty handles are no-ops.
    tb.SetEase(Ease::InQuad).SetLoops(3).OnComplete([&] { cb.complete += 10; }).Kill(true);
    tb.Play();
    EXPECT_EQ(cb.complete, 1);
    EXPECT_FALSE(tb.IsActive());
    // A handle that was never given a tween must accept the same calls as an ended one.
    Tween empty;
    empty.Kill(true);
    EXPECT_FALSE(empty.IsPlaying());
}

TEST_F(TweenTest, KillByTargetEndsOnlyThatTargetsTweens) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    Tween moveA = DOMove(a, Vector3(1.0f), 1.0f);
    Tween scaleA = DOScale(a, 2.0f, 1.0f);
    Tween moveB = DOMove(b, Vector3(1.0f), 1.0f);
    // An interval moves no object, so SetTarget is what lets the sequence be found through b.
    Sequence taggedB = DOTween::Sequence().AppendInterval(1.0f).SetTarget(&b);
    StepFrames(1);
    // Two on a, one on b and the sequence; its interval does not count as a tween.
    EXPECT_EQ(DOTween::TotalActiveTweens(), 4);

    // Returns how many tweens it ended, and the true flag puts each at its end value.
    EXPECT_EQ(DOTween::Kill(&a, true), 2);
    EXPECT_EQ(a.position(), Vector3(1.0f));
    EXPECT_EQ(a.localScale(), Vector3(2.0f));
    EXPECT_FALSE(DOTween::IsTweening(&a));
    EXPECT_TRUE(DOTween::IsTweening(&b));
    EXPECT_EQ(DOTween::Kill(&a), 0);

    // What is left is the move of b and the sequence tagged with it.
    EXPECT_EQ(DOTween::KillAll(), 2);
    EXPECT_FALSE(moveB.IsActive());
    EXPECT_FALSE(taggedB.IsActive());
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

TEST_F(TweenTest, PauseHoldsTheTweenAndPlayResumesIt) {
    Transform& t = Make();
    Tween tween = DOLocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
    StepSeconds(0.25);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    // Held time is not made up later: after Play the remaining 0.75 s still has to run.
    StepSeconds(1.0);
    EXPECT_NEAR(t.localPosition().x, 0.25f, 1e-3f);
    tween.Play();
    EXPECT_NEAR(RealTimeUntilDone(tween), 0.75, kFrame + 1e-6);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweenQuietly) {
    GameObject& parent = GameObject::Create("parent");
    // The tween's own target is the child, which goes only because its parent is destroyed.
    Transform& child = GameObject::Create("child", &parent.transform()).transform();
    Counts counts;
    Tween move = DOMoveX(child, 5.0f, 1.0f);
    counts.Watch(move);
    // A tween of a plain value whose callbacks use an object is linked to it.
    float value = 0.0f;
    int linkedCompletes = 0;
    // Built from a getter and a setter, the tween knows no object whose end could stop it; the
    // link supplies one.
    Tween linked = DOTween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
                       .SetLink(parent)
                       .OnComplete([&] { ++linkedCompletes; });
    // A shared asset freed by its last owner.
    auto shared = std::make_shared<SharedTint>();
    Tween fade = DOFade(shared, 0.0f, 1.0f).OnComplete([&] { ++linkedCompletes; });

    StepSeconds(0.25);
    EXPECT_EQ(counts.update, 15);
    Destroy(parent);
    // Drops the only owner. The fade must not keep the asset alive, or it would run on to its end.
    shared.reset();
    StepSeconds(1.0);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(linked.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(move.IsComplete());
    // The frame of Destroy still sees the object: one more update, then nothing.
    EXPECT_EQ(counts.update, 16);
    EXPECT_EQ(counts.complete, 0);
    EXPECT_EQ(linkedCompletes, 0);
    // Asking an already ended tween to complete must not bring a late OnComplete.
    move.Kill(true);
    EXPECT_EQ(counts.complete, 0);
}

TEST_F(TweenTest, HandlesOutliveTheRuntime) {
    Tween tween = DOMove(Make(), Vector3(1.0f), 1.0f);
    Sequence sequence = DOTween::Sequence().Append(DOScale(Make(), 2.0f, 1.0f));
    StepFrames(2);
    // Replaces the runtime while both handles are still held, so they now refer to tweens of the
    // old one.
    RestartRuntime(DefaultOptions());
    EXPECT_FALSE(tween.IsActive());
    tween.Kill(true);
    // Appending to a dead sequence has to be harmless too, even with a tween made in the new
    // runtime.
    sequence.Append(DOScale(Make(), 2.0f, 1.0f)).Kill(true);
    EXPECT_FALSE(sequence.IsActive());
}

TEST_F(TweenTest, JumpHopsAboveTheStraightLineToItsEnd) {
    struct Case {
        int jumps;
        Ease ease;
        float at;
        Vector3 expected;
    };
    // The path runs straight to z = 10 while each jump rises to 2 and falls back, slowing towards
    // its top. Two jumps split the travel: the first peaks at 0.25, and at 0.5 the object touches
    // the line again.
    for (Case c : {
             Case{1, Ease::Linear, 0.25f, {0.0f, 1.5f, 2.5f}},  // 2 x OutQuad(0.5)
             Case{1, Ease::Linear, 0.5f, {0.0f, 2.0f, 5.0f}},
             Case{1, Ease::InQuad, 0.5f, {0.0f, 1.5f, 2.5f}},  // the ease shapes the whole travel
             Case{2, Ease::Linear, 0.25f, {0.0f, 2.0f, 2.5f}},
             Case{2, Ease::Linear, 0.5f, {0.0f, 0.0f, 5.0f}},
             Case{2, Ease::Linear, 1.0f, {0.0f, 0.0f, 10.0f}},
         }) {
        SCOPED_TRACE(::testing::Message() << c.jumps << " jumps at " << c.at);
        Transform& t = Make();
        // The eased progress drives both z and the height: InQuad at half time is 0.25, the same
        // point that a linear jump reaches at 0.25.
        Tween jump = DOJump(t, {0.0f, 0.0f, 10.0f}, 2.0f, c.jumps, 1.0f).SetEase(c.ease);
        StepSeconds(c.at);
        EXPECT_NEAR(glm::distance(t.position(), c.expected), 0.0f, 2e-3f);
        jump.Kill();
    }
}

TEST_F(TweenTest, LocalJumpLandsOnItsEndInTheParentsSpaceAndCallsBack) {
    Transform& parent = Make("parent");
    parent.SetPosition({5.0f, 5.0f, 5.0f});
    Transform& t = GameObject::Create("child", &parent).transform();
    bool landed = false;
    // Several jumps, an ease and a length other than a second must still end exactly on the target
    // at frame 102.
    DOLocalJump(t, {1.0f, 0.0f, 2.0f}, 1.0f, 3, 1.7f).SetEase(Ease::InQuad).OnComplete([&] {
        landed = true;
    });
    StepSeconds(1.7);
    EXPECT_TRUE(landed);
    EXPECT_EQ(t.localPosition(), Vector3(1.0f, 0.0f, 2.0f));
    // The end was given in the parent's space, so the world position adds the parent's 5 on each
    // axis.
    EXPECT_NEAR(glm::distance(t.position(), Vector3(6.0f, 5.0f, 7.0f)), 0.0f, 1e-5f);
}

TEST_F(TweenTest, RotationsTurnTheShortWayAndLookAtFacesThePointSeenAtTheStart) {
    Transform& car = Make("car");
    // Half of the turn is -45 degrees, hence equal parts of -x and +z in the forward vector.
    DOLocalRotate(car, {0.0f, -90.0f, 0.0f}, 1.2f).SetEase(Ease::Linear);
    Transform& wrap = Make("wrap");
    // From 350 to 10 the short way is 20 degrees through 0. At 0.6 s it has turned 12, to 362,
    // which is 2 degrees; the long way would turn back by 340.
    wrap.SetEulerAngles({0.0f, 350.0f, 0.0f});
    DORotate(wrap, {0.0f, 10.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    Transform& rocket = Make("rocket");
    // The point lies along +x, so the rocket, which faces +z, has a quarter turn to make.
    DOLookAt(rocket, {10.0f, 0.0f, 0.0f}, 1.2f).SetEase(Ease::InQuad);

    StepSeconds(0.6);
    float half = std::sqrt(0.5f);
    EXPECT_NEAR(glm::distance(car.forward(), Vector3(-half, 0.0f, half)), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(wrap.forward(),
                              Vector3(std::sin(glm::radians(2.0f)), 0.0f, std::cos(glm::radians(2.0f)))),
                0.0f, 1e-3f);
    // InQuad at half time: a quarter of the 90 degree turn.
    float quarter = glm::radians(22.5f);
    EXPECT_NEAR(glm::distance(rocket.forward(), Vector3(std::sin(quarter), 0.0f, std::cos(quarter))), 0.0f,
                1e-3f);

    StepSeconds(0.6);
    EXPECT_NEAR(glm::distance(car.forward(), Vector3(-1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(rocket.forward(), Vector3(1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(TweenTest, ScaleColourFadeFillAndGenericValuesReachTheirEnds) {
    Transform& button = Make("button");
    DOScale(button, Vector3(0.85f, 0.85f, 0.0f), 0.1f).SetEase(Ease::Linear);
    auto& picture = GameObject::Create("picture").AddComponent<Tinted>();
    DOColor(picture, Color::white().WithAlpha(0.0f), 1.0f);
    auto& sign = GameObject::Create("sign").AddComponent<Tinted>();
    sign.tint = Color::red();
    DOFade(sign, 0.5f, 1.0f).SetEase(Ease::Linear);
    auto& bar = GameObject::Create("bar").AddComponent<Filled>();
    bar.fill = 0.0f;
    DOFillAmount(bar, 0.25f, 0.5f);
    auto boss = std::make_shared<SharedTint>();
    // Alpha falls from 1 to 0 over two seconds, the longest tween here, which sets the total time
    // stepped below.
    DOColor(boss, Color(Color32(190, 182, 182, 0)), 2.0f).SetEase(Ease::Linear);
    float value = 2.0f;
    DOTween::To([&] { return value; }, [&](float v) { value = v; }, 4.0f, 1.0f).SetEase(Ease::InQuad);

    StepSeconds(0.5);
    EXPECT_NEAR(picture.tint.a, 0.25f, 1e-3f);  // default OutQuad: 1 - 0.75
    EXPECT_NEAR(sign.tint.a, 0.75f, 1e-3f);
    // A fade touches only alpha; the red has to survive it.
    EXPECT_EQ(sign.tint.WithAlpha(1.0f), Color::red());
    EXPECT_NEAR(boss->tint.a, 0.75f, 1e-3f);
    // InQuad at half time is 0.25, so 2 + 2 * 0.25 = 2.5.
    EXPECT_NEAR(value, 2.5f, 1e-3f);

    StepSeconds(1.5);
    EXPECT_EQ(button.localScale(), Vector3(0.85f, 0.85f, 0.0f));
    EXPECT_EQ(picture.tint, Color::white().WithAlpha(0.0f));
    EXPECT_EQ(sign.tint, Color::red().WithAlpha(0.5f));
    EXPECT_EQ(bar.fill, 0.25f);
    // Compared as 8-bit channels, the form in which the end colour was given.
    EXPECT_EQ(Color32(boss->tint), Color32(190, 182, 182, 0));
    EXPECT_EQ(value, 4.0f);
}

TEST_F(TweenTest, ASetterThatThrowsEndsItsTweenOnlyAndAFrameSteppedFromACallbackMovesNothing) {
    Transform& t = Make();
    Tween moving = DOLocalMoveX(t, 10.0f, 1.0f);
    // The exception is caught and logged, and it must end neither the frame nor the other tweens.
    Tween failing = DOTween::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter failed"); },
                                1.0f, 1.0f);
    bool stepped = false;
    Tween stepping = DOTween::To([] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).OnUpdate([&] {
        // The flag is set before the step, so a callback run again from within that frame could
        // not step once more.
        if (!std::exchange(stepped, true)) runtime().Step();
    });
    StepSeconds(0.5);
    EXPECT_FALSE(failing.IsActive());
    EXPECT_EQ(log().Count("setter failed", LogType::Exception), 1);
    EXPECT_TRUE(moving.IsActive());
    EXPECT_TRUE(stepping.IsActive());
    // The frame stepped from the callback moved no tween: 30 frames of movement in 31 frames.
    EXPECT_NEAR(moving.Elapsed(), 30.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(t.localPosition().x, 10.0f * EaseValue(Ease::OutQuad, 0.5f), 1e-3f);
}

// A running tween's settings may change at any frame; the next frame follows them.
TEST_F(TweenTest, SettingsChangedMidRunTakeEffectFromTheNextFrame) {
    Transform& t = Make();
    Tween tween = DOLocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear);
    StepSeconds(0.5);
    EXPECT_NEAR(tween.Elapsed(), 0.5f, 1e-4f);
    // Only the mapping from time to value changes; the elapsed time stays. The next frame
    // therefore jumps to the new curve: InQuad of 31 / 60 gives about 2.67, where linear would
    // give 5.17.
    tween.SetEase(Ease::InQuad);
    StepFrames(1);
    EXPECT_NEAR(t.localPosition().x, 10.0f * EaseValue(Ease::InQuad, 31.0f / 60.0f), 1e-3f);
    // Held game time moves only a tween set to real time.
    Time::SetTimeScale(0.0f);
    // With the scale at 0 these six frames add nothing, so the tween stays at frame 31.
    StepFrames(6);
    EXPECT_NEAR(tween.Elapsed(), 31.0f / 60.0f, 1e-4f);
    tween.SetUpdate(true);
    // Now on real time, the same six frames count: 31 + 6 = 37.
    StepFrames(6);
    EXPECT_NEAR(tween.Elapsed(), 37.0f / 60.0f, 1e-4f);
    // The extra loop extends a tween already running. One second later it stands at 97 / 60, in
    // the backward loop, at 1 - 37 / 60 = 23 / 60 of the curve.
    tween.SetLoops(2, LoopType::Yoyo);
    StepSeconds(1.0);
    EXPECT_NEAR(t.localPosition().x, 10.0f * EaseValue(Ease::InQuad, 1.0f - 37.0f / 60.0f), 1e-3f);
    EXPECT_TRUE(tween.IsActive());
}

// Tweens that end leave the others running from their own state, whatever their place in the list.
TEST_F(TweenTest, TweensKeepTheirStateWhenTweensBeforeThemEnd) {
    Transform& a = Make("a");
    Transform& b = Make("b");
    Transform& c = Make("c");
    // Created first and ending first, it leaves a gap ahead of the other two in the order of
    // tweens.
    Tween shortOne = DOLocalMoveX(a, 1.0f, 0.25f);
    Tween killed = DOLocalMoveX(b, 10.0f, 1.0f).SetEase(Ease::Linear);
    Tween kept = DOLocalMoveX(c, 10.0f, 1.0f).SetEase(Ease::Linear);
    StepSeconds(0.5);
    EXPECT_FALSE(shortOne.IsActive());
    EXPECT_NEAR(killed.Elapsed(), 0.5f, 1e-4f);
    EXPECT_NEAR(kept.Elapsed(), 0.5f, 1e-4f);
    killed.Kill();
    StepSeconds(0.25);
    EXPECT_NEAR(b.localPosition().x, 5.0f, 1e-3f);
    // Had the kill mixed up the two tweens' state, this one would have stopped at 5 with the
    // other.
    EXPECT_NEAR(c.localPosition().x, 7.5f, 1e-3f);
    // The handle must still find its own tween after both earlier ones have gone.
    kept.Kill(true);
    EXPECT_EQ(c.localPosition().x, 10.0f);
}

// An update callback may end tweens before and after its own, start new ones and replace itself, all
// within the frame pass; a value setter may throw at any frame.
TEST_F(TweenTest, CallbacksMayChangeTheListOfTweensWhileItIsAdvanced) {
    Transform& before = Make("before");
    Transform& after = Make("after");
    Transform& added = Make("added");
    Tween early = DOLocalMoveX(before, 10.0f, 1.0f).SetEase(Ease::Linear);
    // Declared here so that the host's callback can capture it, but assigned after the host is
    // made, which places its turn behind the host's.
    Tween late;
    int frames = 0, replaced = 0;
    Tween host = DOScale(Make("host"), 2.0f, 1.0f);
    host.OnUpdate([&] {
        // True on the tenth call alone, so the changes below happen once, in the middle of a pass.
        if (++frames != 10) return;
        early.Kill();
        late.Kill();
        // Enough new tweens to grow the system's arrays under the pass.
        for (int i = 0; i < 64; ++i) DOLocalMoveY(added, 1.0f, 1.0f);
        // Replaces the callback that is running right now; the running one must still finish
        // undisturbed. The new one takes over from frame 11.
        host.OnUpdate([&] { ++replaced; });
    });
    late = DOLocalMoveX(after, 10.0f, 1.0f).SetEase(Ease::Linear);
    int sets = 0, failingUpdates = 0;
    Tween failing = DOTween::To([] { return 0.0f; },
                                [&](float) {
                                    // A setter may start tweens too, before its tween's update callback.
                                    if (++sets == 3)
                                        for (int i = 0; i < 64; ++i) DOLocalMoveZ(added, 1.0f, 1.0f);
                                    // The throw comes before the tween's update callback would
                                    // run, so the fifth frame sets a value but counts no update.
                                    if (sets == 5) throw std::runtime_error("setter failed");
                                },
                                1.0f, 1.0f)
                        .OnUpdate([&] { ++failingUpdates; });
    StepFrames(10);
    // This tween had its turn before the host in frame 10, so it moved in all ten frames before
    // the kill.
    EXPECT_NEAR(before.localPosition().x, 10.0f * 10.0f / 60.0f, 1e-3f);
    // The later tween was ended before its turn in the pass.
    EXPECT_NEAR(after.localPosition().x, 10.0f * 9.0f / 60.0f, 1e-3f);
    // Tweens started within a pass wait for the next frame, so nothing has moved yet.
    EXPECT_EQ(added.localPosition().y, 0.0f);
    StepFrames(5);
    EXPECT_NEAR(before.localPosition().x, 10.0f * 10.0f / 60.0f, 1e-3f);
    EXPECT_NEAR(after.localPosition().x, 10.0f * 9.0f / 60.0f, 1e-3f);
    EXPECT_GT(added.localPosition().y, 0.0f);
    EXPECT_EQ(frames, 10);
    // Frames 11 to 15 reach the new callback, while the old one stays at 10.
    EXPECT_EQ(replaced, 5);
    EXPECT_TRUE(host.IsActive());
    EXPECT_FALSE(failing.IsActive());
    // After the throw the setter is not called again, though ten more frames are stepped.
    EXPECT_EQ(sets, 5);
    EXPECT_EQ(failingUpdates, 4);
    EXPECT_EQ(log().Count("setter failed", LogType::Exception), 1);
}

}  // namespace
