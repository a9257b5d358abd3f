/*
 * Plays a one-second clip through an Animator in fixed frames and compares the names a receiver
 * heard with the names expected, in order. The fixture puts the animator and a Listener on one
 * object and owns the list of names, so the list outlives that object. A test puts events on the
 * clip, then Play picks the state and the start, then Run steps the frames. The parameterised
 * cases settle when an event counts as crossed; the other tests have receivers refuse a name,
 * throw, destroy the object or change state during delivery.
 */
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/IAnimationEventReceiver.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

// Writes down the events it hears; answers every name but "Nobody", and "Destroy" destroys its object
// at once.
class Listener : public MonoBehaviour, public IAnimationEventReceiver {
public:
    std::vector<std::string>* heard = nullptr;
    bool OnAnimationEvent(std::string_view name) override {
        if (name == "Nobody") return false;
        // Noted before the destroy below, which takes this listener with its object; after that
        // call the method touches no member.
        heard->emplace_back(name);
        if (name == "Destroy") DestroyImmediate(&gameObject());
        return true;
    }
};

struct EventCase {
    const char* what;
    bool loop;
    // In the order they are added to the clip, which need not be time order: "Crossing" adds 0.75
    // before 0.25.
    std::vector<AnimationClip::AnimationEvent> events;
    float startNormalized;
    double seconds;  // played after the frame that shows the start
    std::vector<std::string> heard;
};
// Test lists and failures name a case by its `what`.
void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.what;
}

// One-second clip on a "Jump" state that goes back to an empty "Idle" when it ends; frames of 1/64 s.
class AnimationEventTest : public Testing::EngineTest, public testing::WithParamInterface<EventCase> {
protected:
    // The members below are built before this body runs, so the address of `heard` can be taken
    // here although it is declared last.
    AnimationEventTest() {
        clip->SetCurve("", "localPosition.y", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
        controller->AddState("Idle");
        controller->AddState("Jump", clip).AddTransition("Idle").hasExitTime = true;
        animator.SetRuntimeAnimatorController(controller);
        listener.heard = &heard;
    }
    // Rounds to whole frames: 0.9 s is 57.6 frames, so 58 are run. 1/64 is exact in binary, so an
    // event at 0.5 falls exactly on the end of a frame.
    void Run(double seconds) { StepFrames(static_cast<int>(seconds * 64.0 + 0.5), 1.0 / 64.0); }

    std::shared_ptr<AnimationClip> clip = std::make_shared<AnimationClip>("Jump");
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("Ball");
    GameObject& ball = GameObject::Create("Ball");
    Animator& animator = ball.AddComponent<Animator>();
    Listener& listener = ball.AddComponent<Listener>();
    std::vector<std::string> heard;
};

TEST_P(AnimationEventTest, RaisesEachEventOncePerPassItCrosses) {
    const EventCase& c = GetParam();
    clip->SetLooping(c.loop);
    for (const auto& e : c.events) clip->AddEvent(e.time, e.functionName);
    animator.Play("Jump", 0, c.startNormalized);
    // The extra frame shows the start and the rest advance the clip. "Crossing" runs 33 frames: 32
    // of them reach 0.5, past "A" at 0.25 and short of "B" at 0.75.
    Run(1.0 / 64.0 + c.seconds);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(log().Count("no receiver for animation event"), 0);
}

// The edges matter most here. An event lying exactly on the start position is raised, a loop that
// lands on 1.0 raises "End" of the old pass before "Start" of the new one, and a clip that is left
// at its end still raises an event placed beyond its length, at 3.0.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationEventTest,
    testing::Values(
        EventCase{"Crossing", false, {{0.75f, "B"}, {0.25f, "A"}}, 0.0f, 0.5, {"A"}},
        EventCase{"AtAFrameEndOnce", false, {{0.5f, "Half"}}, 0.0f, 0.75, {"Half"}},
        EventCase{"TimeZeroOnStart", false, {{0.0f, "Start"}}, 0.0f, 0.0, {"Start"}},
        EventCase{"TimeZeroNotAgain", false, {{0.0f, "Start"}}, 0.0f, 0.9, {"Start"}},
        EventCase{"LoopWrap", true, {{0.5f, "Mid"}, {0.0f, "Start"}}, 0.0f, 1.25, {"Start", "Mid", "Start"}},
        EventCase{
            "LoopEndAndStart", true, {{1.0f, "End"}, {0.0f, "Start"}}, 0.0f, 1.0, {"Start", "End", "Start"}},
        EventCase{"NormalisedStart", false, {{0.25f, "A"}, {0.75f, "B"}}, 0.5f, 0.5, {"B"}},
        EventCase{"StartAtAnEvent", false, {{0.5f, "Half"}}, 0.5f, 0.25, {"Half"}},
        EventCase{"EndOfAClipThatIsLeft", false, {{1.0f, "End"}, {3.0f, "Late"}}, 0.0f, 2.0, {"End", "Late"}},
        EventCase{"SameTimeInOrderAdded",
                  false,
                  {{0.5f, "First"}, {0.5f, "Second"}},
                  0.0f,
                  0.5,
                  {"First", "Second"}}),
    [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.what); });

TEST_F(AnimationEventTest, AnUnknownNameIsWarnedAboutOnceAndChangesNothing) {
    // Three passes of a looping state.
    clip->SetLooping(true);
    clip->AddEvent(0.5f, "Nobody");
    // "Jump" would leave for "Idle" at its exit time, so the looping clip gets a state of its own
    // with no transition.
    controller->AddState("Spin", clip);
    animator.SetRuntimeAnimatorController(controller);
    animator.Play("Spin", 0, 0.0f);
    Run(3.0);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(log().Count("no receiver for animation event Nobody", LogType::Warning), 1);
    // The event is crossed at 0.5, 1.5 and 2.5, yet a single warning is the whole log.
    EXPECT_EQ(log().entries().size(), 1u);
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Spin"));
    EXPECT_GT(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 2.9f);
}

TEST_F(AnimationEventTest, AReceiverThatThrowsIsLoggedAndTheNextEventStillRuns) {
    struct Thrower : MonoBehaviour, IAnimationEventReceiver {
        bool OnAnimationEvent(std::string_view) override { throw std::runtime_error("thrown by a receiver"); }
    };
    // Sits beside the fixture's Listener on the same object, so both are asked about every event
    // and the Listener shows that delivery went on.
    ball.AddComponent<Thrower>();
    clip->AddEvent(0.25f, "A");
    clip->AddEvent(0.5f, "B");
    animator.Play("Jump", 0, 0.0f);
    Run(0.75);
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(log().Count("thrown by a receiver"), 2);
}

TEST_F(AnimationEventTest, AReceiverThatDestroysTheObjectEndsTheEventsSafely) {
    clip->AddEvent(0.25f, "Destroy");
    // Shares its time with "Destroy", so it is due in the same frame and must be dropped once the
    // object is gone.
    clip->AddEvent(0.25f, "After");
    Ref<GameObject> object(ball);
    animator.Play("Jump", 0, 0.0f);
    Run(0.5);
    EXPECT_FALSE(object);
    EXPECT_EQ(heard, (std::vector<std::string>{"Destroy"}));
}

TEST_F(AnimationEventTest, AReceiverThatPlaysAnotherStateEndsTheEventsOfThisOne) {
    struct Player : MonoBehaviour, IAnimationEventReceiver {
        bool OnAnimationEvent(std::string_view name) override {
            // Changes the state from inside the delivery, while "After", due at the same time, is
            // still to come.
            if (name == "Leave") GetComponent<Animator>()->Play("Idle", 0, 0.0f);
            return true;
        }
    };
    ball.AddComponent<Player>();
    clip->AddEvent(0.25f, "Leave");
    clip->AddEvent(0.25f, "After");
    animator.Play("Jump", 0, 0.0f);
    Run(0.5);
    EXPECT_EQ(heard, (std::vector<std::string>{"Leave"}));
    EXPECT_TRUE(animator.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

}  // namespace
