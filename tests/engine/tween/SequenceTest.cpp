/*
 * Steps sequences of tweens frame by frame and checks where their parts stand, which callbacks ran
 * and when the handles end. A test builds a sequence on fresh objects, advances whole frames
 * through StepSeconds, then reads positions and state. Callbacks made by Note append to the
 * fixture's journal, so the journal's order is the order in which they ran. Most moves that are
 * measured mid-way use a linear ease, which makes the expected position a plain fraction of the
 * path.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/DOTween.h"
#include "engine/tween/Shortcuts.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;
// Must equal the length of the frames that StepFrames runs, or the expected positions below shift.
constexpr double kTick = 1.0 / 60.0;

class SequenceTest : public Testing::EngineTest {
protected:
    Transform& Make(const char* name = "target") { return GameObject::Create(name).transform(); }
    // Rounded, not truncated: a quotient that lands just under a whole number would otherwise lose
    // a frame.
    void StepSeconds(double seconds) { StepFrames(static_cast<int>(std::lround(seconds / kTick))); }
    // The closure owns its text but points to the fixture, so it may run only while the test
    // lives.
    std::function<void()> Note(std::string what) {
        return [this, what] { journal.push_back(what); };
    }
    Journal journal;
};

TEST_F(SequenceTest, PartsRunInOrderWithJoinsIntervalsAndCallbacks) {
    Transform& t = Make();
    Transform& side = Make("side");
    Sequence s = DOTween::Sequence()
                     .Append(DOLocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Note("first")))
                     .Join(DOLocalMoveY(side, 2.0f, 0.5f).SetEase(Ease::Linear).OnComplete(Note("joined")))
                     .AppendInterval(0.5f)
                     .AppendCallback(Note("callback"))
                     .Append(DOLocalMoveX(t, 3.0f, 1.0f).SetEase(Ease::Linear).OnComplete(Note("second")))
                     .OnComplete(Note("sequence"));
    // 1.0 + 0.5 + 1.0: the joined half second runs beside the first move and adds nothing.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    StepSeconds(0.25);
    EXPECT_NEAR(t.localPosition().x, 0.25f, 1e-3f);
    EXPECT_NEAR(side.localPosition().y, 1.0f, 1e-3f);
    StepSeconds(1.0);  // 1.25: in the interval
    EXPECT_EQ(t.localPosition().x, 1.0f);
    // The joined part ends at 0.5 and the first at 1.0, so the order follows end times, not the
    // order of building.
    EXPECT_EQ(journal, (Journal{"joined", "first"}));
    // The second move starts from where the first ended, when the sequence reaches it.
    StepSeconds(0.75);  // 2.0
    // The second move began at 1.5, so it is half way from 1 to 3.
    EXPECT_NEAR(t.localPosition().x, 2.0f, 1e-3f);
    StepSeconds(0.5);
    EXPECT_EQ(t.localPosition().x, 3.0f);
    // The last part reports its end before the sequence reports its own.
    EXPECT_EQ(journal, (Journal{"joined", "first", "callback", "second", "sequence"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, InsertAndPrependIntervalPlaceTweensOnTheTimeline) {
    Transform& t = Make();
    Sequence s = DOTween::Sequence()
                     .Insert(0.5f, DOLocalMoveZ(t, 1.0f, 0.5f).SetEase(Ease::Linear))
                     .InsertCallback(0.0f, Note("at start"))
                     .PrependInterval(1.0f)
                     .SetDelay(0.5f);
    // The prepended second shifts what is already placed: the callback to 1.0, the move to 1.5 up
    // to 2.0. The delay is not part of the duration.
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    StepSeconds(1.4);  // 0.9 of the sequence after its delay
    EXPECT_TRUE(journal.empty());
    // 1.6 s less the delay is 1.1: past the callback, still before the move.
    StepSeconds(0.2);
    EXPECT_EQ(journal, (Journal{"at start"}));
    EXPECT_EQ(t.localPosition().z, 0.0f);
    StepSeconds(0.65);  // 1.75
    EXPECT_NEAR(t.localPosition().z, 0.5f, 1e-3f);
}

TEST_F(SequenceTest, RestartingLoopsRewindEveryPartAndRunForever) {
    // A car: drive right, turn, drive left, and again from the start.
    Transform& car = Make("car");
    // The same x as the end of the drive back, so a restart does not make the car jump.
    car.SetLocalPosition({-4.0f, 0.0f, 0.0f});
    int loopsDone = 0;
    Sequence s = DOTween::Sequence()
                     .Append(DOLocalMoveX(car, 10.0f, 1.0f).SetEase(Ease::Linear))
                     .Append(DOLocalRotate(car, {0.0f, -90.0f, 0.0f}, 0.5f))
                     .Append(DOLocalMoveX(car, -4.0f, 1.0f).SetEase(Ease::Linear))
                     .AppendCallback([&] { ++loopsDone; })
                     .SetLoops(-1, LoopType::Restart);
    // The drive back runs from 1.5 to 2.5, so the car is half way from 10 to -4.
    StepSeconds(2.0);
    EXPECT_NEAR(car.localPosition().x, 3.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(car.forward(), Vector3(-1.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
    // A loop lasts 2.5 s, so 5.25 s is two loops and 0.25: x is -4 + 14 * 0.25 = -0.5, and the
    // turn is rewound too.
    StepSeconds(3.25);  // 0.25 into the third loop
    EXPECT_EQ(loopsDone, 2);
    EXPECT_NEAR(car.localPosition().x, -0.5f, 1e-3f);
    EXPECT_NEAR(glm::distance(car.forward(), Vector3(0.0f, 0.0f, 1.0f)), 0.0f, 1e-4f);
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(SequenceTest, YoyoLoopsPlayBackToTheStartAndCompleteOnce) {
    Transform& t = Make();
    int completes = 0;
    Sequence s = DOTween::Sequence()
                     .Append(DOLocalMoveX(t, 1.0f, 0.5f).SetEase(Ease::Linear))
                     .Append(DOLocalMoveY(t, 1.0f, 0.5f).SetEase(Ease::Linear))
                     .SetLoops(2, LoopType::Yoyo)
                     .OnComplete([&] { ++completes; });
    // The second loop runs backwards, so 1.25 stands for 0.75 on the timeline: x is done, y is
    // half way.
    StepSeconds(1.25);  // back through the second part
    EXPECT_NEAR(glm::distance(t.localPosition(), Vector3(1.0f, 0.5f, 0.0f)), 0.0f, 1e-3f);
    StepSeconds(1.0);
    EXPECT_EQ(t.localPosition(), Vector3(0.0f));
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, TheSequenceEaseAndTimeScaleActOnTheWholeTimeline) {
    Transform& t = Make();
    DOTween::Sequence().Append(DOLocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear)).SetEase(Ease::OutQuad);
    Transform& slow = Make("slow");
    Sequence real =
        DOTween::Sequence().Append(DOLocalMoveX(slow, 1.0f, 1.0f).SetEase(Ease::Linear)).SetUpdate(true);
    Time::SetTimeScale(0.5f);
    StepSeconds(1.0);
    // Half a game second has passed, and OutQuad gives 1 - 0.5 * 0.5 = 0.75 of the timeline.
    EXPECT_NEAR(t.localPosition().x, 0.75f, 1e-3f);
    EXPECT_EQ(slow.localPosition().x, 1.0f);
    EXPECT_FALSE(real.IsActive());
}

TEST_F(SequenceTest, ADestroyedPartEndsTheWholeSequenceQuietly) {
    GameObject& rocket = GameObject::Create("rocket");
    Transform& other = Make("other");
    int completes = 0;
    Sequence s = DOTween::Sequence()
                     .Append(DOMoveZ(other, 1.0f, 1.0f))
                     .Join(DOMoveZ(rocket.transform(), 1.0f, 1.0f))
                     .OnComplete([&] { ++completes; });
    StepSeconds(0.25);
    DestroyImmediate(rocket);
    // Read after the destruction: the surviving part must stay here, neither moving on nor jumping
    // to its end.
    float z = other.position().z;
    StepSeconds(1.0);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(other.position().z, z);
    EXPECT_EQ(completes, 0);
}

TEST_F(SequenceTest, ASequenceIsBuiltBeforeItStartsAndTakesOnlyFreshTweens) {
    Transform& t = Make();
    Tween started = DOLocalMoveX(t, 1.0f, 1.0f);
    Tween move = DOLocalMoveY(t, 1.0f, 1.0f);
    Sequence s = DOTween::Sequence().Append(move);
    // One frame starts both the free tween and the sequence, which closes the sequence to further
    // parts.
    StepFrames(1);
    // Both are refused: one has run on its own, the other already belongs to s.
    Sequence other = DOTween::Sequence().Append(started).Append(move);
    s.Append(DOLocalMoveZ(t, 1.0f, 1.0f));
    EXPECT_EQ(
        log().Count("only a new tween", LogType::Warning) + log().Count("Only a new tween", LogType::Warning),
        2);
    EXPECT_EQ(log().Count("cannot be changed once it has started", LogType::Warning), 1);
    // The refused parts leave both durations as they were.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
}

TEST_F(SequenceTest, NestedTweensAreControlledThroughTheirSequenceAndEndWithIt) {
    Transform& t = Make();
    Tween nested = DOLocalMoveX(t, 1.0f, 1.0f).SetEase(Ease::Linear);
    Sequence s = DOTween::Sequence().Append(nested);
    StepSeconds(0.5);
    // Neither call reaches the nested tween: it goes on to 0.75 with its sequence and stays
    // active.
    nested.Pause();
    nested.Kill(true);
    StepSeconds(0.25);
    EXPECT_NEAR(t.localPosition().x, 0.75f, 1e-3f);
    EXPECT_TRUE(nested.IsActive());
    s.Kill();
    EXPECT_FALSE(nested.IsActive());

    // A nested handle may outlive the runtime that ran its sequence; killing it then must do
    // nothing harmful.
    Tween kept = DOLocalMoveY(Make(), 1.0f, 1.0f);
    DOTween::Sequence().Append(kept);
    StepFrames(1);
    RestartRuntime(DefaultOptions());
    kept.Kill(true);
    EXPECT_FALSE(kept.IsActive());
}

}  // namespace
