/*
 * Pins down the order in which the runtime calls behaviours and its other systems. Most tests
 * build Recorders with Make, step the runtime and compare one shared journal with the exact list
 * of calls expected; clearing the journal between steps limits a comparison to what happened
 * since. Within a frame that order is starts, updates, delayed calls, routines, tweens, late
 * updates, and then the destruction that was asked for. Further tests cover activation,
 * destruction through Refs, changes made during a pass, and component lookups.
 */
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/DOTween.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

using Journal = std::vector<std::string>;

// Records every lifecycle call as "<id>.<Call>".
class Recorder : public MonoBehaviour {
public:
    // While this is null, Note drops the call, so a call made before Make has set the field would
    // go unrecorded.
    Journal* journal = nullptr;
    std::string id;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Note(const std::string& call) {
        if (journal) journal->push_back(id + "." + call);
    }
};

class LifecycleTest : public Testing::EngineTest {
protected:
    // Fields first, then Awake, as a scene builder does.
    Recorder& Make(const std::string& id, Transform* parent = nullptr, bool active = true) {
        // The batch holds Awake and OnEnable back until EndBatch, by which time `journal` and `id`
        // are set.
        runtime().BeginBatch();
        auto& object = GameObject::Create(id, parent);
        // Set before the component is added, so a Recorder on an inactive object is not awoken
        // when the batch ends.
        object.SetActive(active);
        auto& r = object.AddComponent<Recorder>();
        r.journal = &journal;
        r.id = id;
        runtime().EndBatch();
        return r;
    }
    Journal journal;
};

TEST_F(LifecycleTest, AwakeAndOnEnableAtCreationThenStartBeforeFirstUpdate) {
    Make("a");
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    journal.clear();
    runtime().Step();
    runtime().Step();
    // Two frames but one Start: it comes right before the first Update and is not repeated.
    EXPECT_EQ(journal, (Journal{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, FrameRunsStartsThenUpdatesInCreationOrderThenRoutinesThenLateUpdates) {
    auto& a = Make("a");
    Make("b");
    // The recorder is a parameter, not a capture: the lambda is a temporary, and its captures
    // would be gone when the routine resumes in a later frame.
    a.StartCoroutine([](Recorder& r) -> Routine {
        while (true) {
            co_await NextFrame{};
            r.Note("routine");
        }
    }(a));
    journal.clear();
    runtime().Step();
    EXPECT_EQ(journal, (Journal{"a.Start", "b.Start", "a.Update", "b.Update", "a.routine", "a.LateUpdate",
                                "b.LateUpdate"}));
}

// Notes the calls of the frame that come from the systems: contacts, updates, routines, tweens.
struct FrameWitness : MonoBehaviour {
    Journal* journal = nullptr;
    void Update() override { journal->push_back("Update"); }
    void LateUpdate() override { journal->push_back("LateUpdate"); }
    void OnTriggerEnter(Collider&) override { journal->push_back("OnTriggerEnter"); }
};

// Everything is created in an order unlike the expected one, so an order of calls that followed
// creation would fail the comparison.
TEST_F(LifecycleTest, SystemsRunInTheFrameOrderWhateverWasUsedFirst) {
    // The tween system is made before the physics world, and the routine and delayed call after both.
    DOTween::To([] { return 0.0f; }, [](float) {}, 1.0f, 10.0f).OnUpdate([this] {
        journal.push_back("tween");
    });
    auto& witness = GameObject::Create("witness").AddComponent<FrameWitness>();
    witness.journal = &journal;
    // Both spheres are made at the default position and so overlap from the start; without gravity
    // the witness does not fall away before the first physics step.
    witness.gameObject().AddComponent<Rigidbody>().SetUseGravity(false);
    witness.gameObject().AddComponent<SphereCollider>();
    GameObject::Create("trigger").AddComponent<SphereCollider>().SetIsTrigger(true);
    witness.StartCoroutine([](Journal& j) -> Routine {
        co_await NextFrame{};
        j.push_back("routine");
    }(journal));
    // Even with no delay the call is not made here but in its own place in the frame, after Update
    // and before the routines.
    witness.Invoke([this] { journal.push_back("delayed call"); }, 0.0f);
    runtime().Step();
    EXPECT_EQ(journal,
              (Journal{"OnTriggerEnter", "Update", "delayed call", "routine", "tween", "LateUpdate"}));
}

// Only the calls a type overrides are made every frame, whoever declared the override and however
// visible it is.
struct OverridesNothing : MonoBehaviour {
    // Start is not a call made every frame, so overriding it must leave both flags false.
    void Start() override {}
};
// Update is private here because the class default is private; the check must still see the
// override.
class UpdatesPrivately : public MonoBehaviour {
    void Update() override {}
};
struct LateBase : MonoBehaviour {
    void LateUpdate() override {}
};
// Declares nothing itself, so the override has to be found in the base.
struct InheritsLate : LateBase {};
// Checked at compile time: a type whose per-frame calls are misjudged stops the build rather than
// failing a test.
static_assert(!FrameCalls::Of<OverridesNothing>().update && !FrameCalls::Of<OverridesNothing>().lateUpdate);
static_assert(FrameCalls::Of<UpdatesPrivately>().update && !FrameCalls::Of<UpdatesPrivately>().lateUpdate);
static_assert(!FrameCalls::Of<InheritsLate>().update && FrameCalls::Of<InheritsLate>().lateUpdate);
static_assert(!FrameCalls::Of<Transform>().update);

TEST_F(LifecycleTest, InheritedAndPrivateOverridesAreCalledEveryFrame) {
    struct Counted : InheritsLate {
        int* late = nullptr;
        void LateUpdate() override { ++*late; }
    };
    int late = 0;
    // The counter is set before any frame runs, since LateUpdate writes through the pointer
    // without a null check.
    GameObject::Create("late").AddComponent<Counted>().late = &late;
    StepFrames(3);
    EXPECT_EQ(late, 3);
}

TEST_F(LifecycleTest, InactiveObjectIsNotAwokenUntilActivated) {
    auto& r = Make("a", nullptr, false);
    runtime().Step();
    EXPECT_TRUE(journal.empty());
    r.gameObject().SetActive(true);
    runtime().Step();
    // The step made while inactive left no trace: Awake, OnEnable and Start all come after the
    // activation.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivationDisablesStopsRoutinesButKeepsDelayedCalls) {
    auto& parent = Make("p");
    auto& child = Make("c", &parent.transform());
    int routineTicks = 0, delayedCalls = 0;
    child.StartCoroutine([](int& ticks) -> Routine {
        while (true) {
            co_await NextFrame{};
            ++ticks;
        }
    }(routineTicks));
    // Due while the object is inactive: the 30 frames below outlast the 0.1 s, and the call is
    // still made.
    child.Invoke([&] { ++delayedCalls; }, 0.1f);
    runtime().Step();
    ASSERT_EQ(routineTicks, 1);

    journal.clear();
    parent.gameObject().SetActive(false);
    EXPECT_EQ(journal, (Journal{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child.gameObject().activeInHierarchy());
    // Deactivating the parent leaves the child's own flag alone; the child is inactive only
    // through the hierarchy.
    EXPECT_TRUE(child.gameObject().activeSelf());
    StepFrames(30);
    EXPECT_EQ(routineTicks, 1);  // stopped, not paused
    EXPECT_EQ(delayedCalls, 1);
    // The search also matches "LateUpdate", so one test rules out both calls.
    for (auto& line : journal) EXPECT_EQ(line.find("Update"), std::string::npos) << line;

    journal.clear();
    parent.gameObject().SetActive(true);
    // Coming back brings OnEnable alone: Awake does not run a second time, and the stopped routine
    // below stays stopped.
    EXPECT_EQ(journal, (Journal{"p.OnEnable", "c.OnEnable"}));
    StepFrames(5);
    EXPECT_EQ(routineTicks, 1);
}

TEST_F(LifecycleTest, DestroyRunsAtEndOfFrameAndEmptiesRefs) {
    auto& parent = Make("p");
    auto& child = Make("c", &parent.transform());
    Ref<Recorder> parentRef(parent), childRef(child);
    Ref<GameObject> objectRef(parent.gameObject());
    runtime().Step();
    journal.clear();

    struct Destroyer : MonoBehaviour {
        Ref<GameObject> target;
        void Update() override {
            // Destroy only queues the object, so the Ref still holds for the rest of this frame;
            // once it has emptied, later Updates do nothing.
            if (target) Destroy(*target);
        }
    };
    auto& destroyer = GameObject::Create("d").AddComponent<Destroyer>();
    destroyer.target = objectRef;
    runtime().Step();

    // The destroyed objects still ran this frame; the callbacks came at its end.
    EXPECT_EQ(journal, (Journal{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate", "p.OnDisable",
                                "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    // Destroying the parent object took the child with it, so Refs to the components of both and
    // to the object are empty.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(GameObject::Find("c"), nullptr);
    // Reaching through an empty Ref throws instead of touching freed memory; the cast discards the
    // value that is read.
    EXPECT_THROW(static_cast<void>(childRef->id), MissingReferenceException);
}

TEST_F(LifecycleTest, DestroyImmediateEmptiesAtOnceAndDestroyingAComponentKeepsItsObject) {
    auto& a = Make("a");
    Ref<Recorder> ref(a);
    // Taken before the destroy, because `a` may not be used afterwards while its object lives on.
    GameObject& object = a.gameObject();
    DestroyImmediate(a);
    EXPECT_FALSE(ref);
    // No Start in the list, because the component is gone before the first frame.
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::Find("a"), &object);
    runtime().Step();  // no dangling entry in the update list
}

TEST_F(LifecycleTest, DelayedDestroyWaitsGameTime) {
    auto& a = Make("a");
    Ref<Recorder> ref(a);
    Destroy(a.gameObject(), 0.5f);
    // 29 frames fall short of half a second and 31 go past it; the exact frame is left open, so
    // rounding in the summed time cannot decide the result.
    StepFrames(29);
    EXPECT_TRUE(ref);
    StepFrames(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ThrowingUpdateIsLoggedAndTheFrameGoesOn) {
    struct Thrower : MonoBehaviour {
        void Update() override { throw std::runtime_error("boom in Update"); }
    };
    // Made before "a", so the exception comes earlier in the same update pass that must still
    // reach "a".
    GameObject::Create("t").AddComponent<Thrower>();
    Make("a");
    journal.clear();
    runtime().Step();
    EXPECT_EQ(log().Count("boom in Update", LogType::Exception), 1);
    EXPECT_EQ(journal, (Journal{"a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, BehavioursMadeDuringAPassJoinItNextFrameAndThoseSwitchedOffLeaveAtOnce) {
    struct Changer : MonoBehaviour {
        std::function<void()> once;
        // Moves the function out of the member before calling it, so each one assigned runs once.
        void Update() override { std::exchange(once, nullptr)(); }
    };
    auto& changer = GameObject::Create("changer").AddComponent<Changer>();
    auto& b = Make("b");
    auto& c = Make("c");
    runtime().Step();
    // Runs in the middle of the update pass, since the changer was made before b and c. Neither of
    // them gets its Update or LateUpdate in that frame, while d is awoken at once but has its
    // Start only in the next.
    changer.once = [&] {
        Make("d");
        b.SetEnabled(false);
        DestroyImmediate(c.gameObject());
    };
    journal.clear();
    runtime().Step();
    EXPECT_EQ(journal, (Journal{"d.Awake", "d.OnEnable", "b.OnDisable", "c.OnDisable", "c.OnDestroy"}));
    journal.clear();
    changer.once = [] {};
    runtime().Step();
    EXPECT_EQ(journal, (Journal{"d.Start", "d.Update", "d.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdateAndComesBack) {
    auto& a = Make("a");
    runtime().Step();
    journal.clear();
    a.SetEnabled(false);
    runtime().Step();
    a.SetEnabled(true);
    runtime().Step();
    // The frame spent disabled adds nothing, and enabling again does not repeat Start.
    EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, SwitchedOffBehavioursKeepTheirPlaceInCreationOrderWhenTheListClosesUp) {
    auto& a = Make("a");
    auto& b = Make("b");
    auto& c = Make("c");
    Make("d");
    auto& e = Make("e");
    e.SetEnabled(false);  // not started
    Make("f");
    runtime().Step();
    // Destroying b closes up the lists at the end of the frame: the others move to new places.
    Destroy(b.gameObject());
    // c is off while the entries move, whereas a is switched off after the move; both must find
    // their old places again.
    c.SetEnabled(false);
    runtime().Step();
    journal.clear();
    a.SetEnabled(false);
    runtime().Step();
    EXPECT_EQ(journal, (Journal{"a.OnDisable", "d.Update", "f.Update", "d.LateUpdate", "f.LateUpdate"}));
    journal.clear();
    // Enabled in the order c, e, a: OnEnable follows these calls, but the updates go back to
    // creation order. e was off since before its first frame, so its Start is still owed and comes
    // ahead of all the updates.
    c.SetEnabled(true);
    e.SetEnabled(true);
    a.SetEnabled(true);
    runtime().Step();
    EXPECT_EQ(journal, (Journal{"c.OnEnable", "e.OnEnable", "a.OnEnable", "e.Start", "a.Update", "c.Update",
                                "d.Update", "e.Update", "f.Update", "a.LateUpdate", "c.LateUpdate",
                                "d.LateUpdate", "e.LateUpdate", "f.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentLookupsFollowTheHierarchy) {
    auto& root = Make("root");
    auto& child = Make("child", &root.transform());
    auto& hidden = Make("hidden", &child.transform(), false);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &root);
    // The search includes the object it starts from, and counts the inactive "hidden" only when
    // asked to: 2 without it, 3 with it.
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 2u);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 3u);
    // Starts at the object itself, and finds its component even though the object is inactive.
    EXPECT_EQ(hidden.gameObject().GetComponentInParent<Recorder>(), &hidden);
    EXPECT_EQ(FindObjectOfType<Recorder>(), &root);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 2u);
    // A path relative to this transform reaches an inactive child, unlike GameObject::Find below,
    // whose path begins at a root object.
    EXPECT_EQ(root.transform().Find("child/hidden"), &hidden.transform());
    EXPECT_EQ(GameObject::Find("root/child"), &child.gameObject());
    EXPECT_EQ(GameObject::Find("hidden"), nullptr);  // inactive objects are not found
    child.gameObject().SetTag("Player");
    EXPECT_TRUE(child.CompareTag("Player"));
    EXPECT_EQ(GameObject::FindWithTag("Player"), &child.gameObject());
}

}  // namespace
