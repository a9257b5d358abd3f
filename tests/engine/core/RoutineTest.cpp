#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/EngineTest.h"

using namespace Engine;

namespace {

struct Host : MonoBehaviour {};

class RoutineTest : public Testing::EngineTest {
protected:
    Host& host = GameObject::Create("host").AddComponent<Host>();
};

Routine WaitGame(float seconds, bool& done) {
    co_await WaitForSeconds{seconds};
    done = true;
}

Routine WaitReal(float seconds, bool& done) {
    co_await WaitForSecondsRealtime{seconds};
    done = true;
}

TEST_F(RoutineTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    struct Case {
        float timeScale;
        bool realTime;
        double expectedRealSeconds;  // < 0: never within the limit
    };
    for (Case c : {Case{1.0f, false, 1.0}, Case{0.5f, false, 2.0}, Case{0.0f, false, -1.0},
                   Case{0.5f, true, 1.0}, Case{0.0f, true, 1.0}}) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.timeScale << (c.realTime ? " real" : " game"));
        Time::SetTimeScale(c.timeScale);
        bool done = false;
        host.StartCoroutine(c.realTime ? WaitReal(1.0f, done) : WaitGame(1.0f, done));
        double took = RealTimeUntil([&] { return done; }, 5.0);
        if (c.expectedRealSeconds < 0)
            EXPECT_FALSE(done);
        else
            EXPECT_NEAR(took, c.expectedRealSeconds, 1.0 / 60.0 + 1e-6);
        host.StopAllCoroutines();
    }
}

TEST_F(RoutineTest, StartRunsToTheFirstWaitAndNextFrameResumesOneFrameLater) {
    std::vector<int> frames;
    host.StartCoroutine([](std::vector<int>& f) -> Routine {
        f.push_back(Time::frameCount());
        co_await NextFrame{};
        f.push_back(Time::frameCount());
        co_await WaitForSeconds{0};  // a zero wait still yields a frame
        f.push_back(Time::frameCount());
    }(frames));
    EXPECT_EQ(frames, (std::vector<int>{0}));
    StepFrames(3);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2}));
}

// Starts, in its first Update, a routine that waits for the next frame or for no time.
struct StartsInUpdate : MonoBehaviour {
    bool zeroWait = false;
    std::vector<int> frames;  // the frame it started in, then the one it resumed in
    void Update() override {
        if (!frames.empty()) return;
        StartCoroutine([](std::vector<int>& f, bool zero) -> Routine {
            f.push_back(Time::frameCount());
            if (zero)
                co_await WaitForSeconds{0};
            else
                co_await NextFrame{};
            f.push_back(Time::frameCount());
        }(frames, zeroWait));
    }
};

TEST_F(RoutineTest, ARoutineStartedInUpdateResumesInTheNextFrameNotLaterInThisOne) {
    // The frame's routine pass comes after Update: a wait begun there must still last a frame.
    for (bool zero : {false, true}) {
        SCOPED_TRACE(zero ? "WaitForSeconds{0}" : "NextFrame");
        auto& starter = GameObject::Create("starter").AddComponent<StartsInUpdate>();
        starter.zeroWait = zero;
        StepFrames(1);
        ASSERT_EQ(starter.frames.size(), 1u);
        StepFrames(1);
        EXPECT_EQ(starter.frames, (std::vector<int>{starter.frames[0], starter.frames[0] + 1}));
        DestroyImmediate(starter.gameObject());
    }
}

TEST_F(RoutineTest, AwaitingRoutinesAndHandlesRunInOrder) {
    std::vector<std::string> steps;
    auto child = [](std::vector<std::string>& s, std::string name) -> Routine {
        s.push_back(name + " begins");
        co_await WaitForSeconds{0.1f};
        s.push_back(name + " ends");
    };
    Coroutine side = host.StartCoroutine(child(steps, "side"));
    host.StartCoroutine([](std::vector<std::string>& s, auto& makeChild, Coroutine sideHandle) -> Routine {
        co_await makeChild(s, "inner");
        s.push_back("after inner");
        co_await sideHandle;
        s.push_back("after side");
        bool ok = false;
        co_await WaitUntil{[&] { return ok = Time::time() > 0.5f; }};
        s.push_back("until");
    }(steps, child, side));
    StepFrames(60);
    EXPECT_EQ(steps, (std::vector<std::string>{"side begins", "inner begins", "side ends", "inner ends",
                                               "after inner", "after side", "until"}));
    EXPECT_FALSE(side.running());
}

TEST_F(RoutineTest, StoppedRoutinesEndWithTheirFramesAndWithTheirOwner) {
    int ticks = 0;
    auto ticker = [](int& t) -> Routine {
        while (true) {
            co_await NextFrame{};
            ++t;
        }
    };
    Coroutine handle = host.StartCoroutine(ticker(ticks));
    StepFrames(3);
    host.StopCoroutine(handle);
    StepFrames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(handle.running());

    auto& other = GameObject::Create("other").AddComponent<Host>();
    Coroutine owned = other.StartCoroutine(ticker(ticks));
    Destroy(other.gameObject());
    StepFrames(3);
    EXPECT_EQ(ticks, 4);  // ran once in the frame of the Destroy, never after
    EXPECT_FALSE(owned.running());
    EXPECT_EQ(runtime().routines().count(), 0u);
}

// Tries, while it is being torn down, to start work that would touch it in later frames.
struct StartsWorkWhenDestroyed : MonoBehaviour {
    int* ticks = nullptr;
    Coroutine fromOnDisable, fromOnDestroy;
    Routine Tick() {
        while (true) {
            co_await NextFrame{};
            ++*ticks;
            name();  // reads the component: a use after free if it is gone
        }
    }
    void OnDisable() override { fromOnDisable = StartCoroutine(Tick()); }
    void OnDestroy() override {
        fromOnDestroy = StartCoroutine(Tick());
        Invoke([this] { ++*ticks, name(); }, 0.0f);
    }
};

TEST_F(RoutineTest, ComponentBeingDestroyedCannotStartRoutinesOrDelayedCalls) {
    for (bool wholeObject : {true, false}) {
        SCOPED_TRACE(wholeObject ? "object destroyed" : "component destroyed");
        int ticks = 0;
        auto& dying = GameObject::Create("dying").AddComponent<StartsWorkWhenDestroyed>();
        dying.ticks = &ticks;
        if (wholeObject)
            Destroy(dying.gameObject());
        else
            Destroy(dying);
        StepFrames(3);
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(runtime().routines().count(), 0u);
    }
}

TEST_F(RoutineTest, DelayedDestroyOfAnObjectDestroyedMeanwhileDoesNothing) {
    auto& doomed = GameObject::Create("doomed");
    auto& part = doomed.AddComponent<Host>();
    Destroy(part, 0.1f);
    Destroy(doomed, 0.2f);
    DestroyImmediate(doomed);
    runtime().RunFor(0.5);
    EXPECT_EQ(GameObject::Find("doomed"), nullptr);
}

// GCC 12 destroys a lambda or an aggregate written in a co_await operand twice. A WaitUntil whose
// predicate owns something (here a shared_ptr captured by value) must be named before it is awaited,
// and then releases its capture once; the temporary form does not compile.
template <class Awaitable>
concept AwaitableInPlace = requires(Awaitable&& a) {
    std::move(a).operator co_await();
};

TEST_F(RoutineTest, WaitUntilWithAnOwningPredicateIsAwaitedByNameAndReleasesItOnce) {
    auto owning = [r = std::make_shared<bool>()] { return *r; };
    auto borrowing = [r = static_cast<bool*>(nullptr)] { return *r; };
    static_assert(!AwaitableInPlace<WaitUntil<decltype(owning)>>);
    static_assert(!AwaitableInPlace<WaitUntil<std::function<bool()>>>);
    static_assert(AwaitableInPlace<WaitUntil<decltype(borrowing)>>);

    auto request = std::make_shared<bool>(false);
    Coroutine waiting = host.StartCoroutine([](std::shared_ptr<bool> r) -> Routine {
        WaitUntil done{[r] { return *r; }};
        co_await done;
        WaitUntil again{std::function<bool()>([r] { return *r; })};
        co_await again;
        co_await WaitForSeconds{0.1f};
    }(request));
    StepFrames(2);
    EXPECT_TRUE(waiting.running());
    *request = true;
    StepFrames(10);
    EXPECT_FALSE(waiting.running());
    EXPECT_EQ(request.use_count(), 1);

    // Stopped while it waits: the frame, and the predicate in it, go at once.
    Coroutine stopped = host.StartCoroutine([](std::shared_ptr<bool> r) -> Routine {
        WaitUntil never{[r] { return !*r; }};
        co_await never;
    }(request));
    EXPECT_EQ(request.use_count(), 3);  // the parameter and the capture
    host.StopCoroutine(stopped);
    EXPECT_EQ(request.use_count(), 1);
}

TEST_F(RoutineTest, RoutinesDueInOneFrameResumeInStartOrderWhateverTheyWaitOn) {
    std::vector<int> woke;
    auto sleeper = [](std::vector<int>& w, int id, float seconds) -> Routine {
        co_await WaitForSeconds{seconds};
        w.push_back(id);
    };
    auto nextFrame = [](std::vector<int>& w, int id) -> Routine {
        co_await WaitForSeconds{0.25f};
        co_await NextFrame{};  // due in the same frame as sleeper 3
        w.push_back(id);
    };
    host.StartCoroutine(sleeper(woke, 0, 0.3f));
    host.StartCoroutine(sleeper(woke, 1, 0.1f));
    host.StartCoroutine(nextFrame(woke, 2));
    host.StartCoroutine(sleeper(woke, 3, 0.26f));
    host.StartCoroutine(sleeper(woke, 4, 0.1f));
    Coroutine stopped = host.StartCoroutine(sleeper(woke, 5, 0.1f));
    host.StopCoroutine(stopped);
    runtime().RunFor(0.5);
    EXPECT_EQ(woke, (std::vector<int>{1, 4, 2, 3, 0}));
    EXPECT_EQ(runtime().routines().count(), 0u);
}

// Long sleeps wait apart from the routines looked at every frame until their time comes near; routines
// started from inside a routine are filed behind the one that started them. Either way start order holds.
TEST_F(RoutineTest, LongSleepersAndRoutinesStartedInsideRoutinesKeepStartOrder) {
    std::vector<std::string> woke;
    auto sleeper = [](std::vector<std::string>& w, std::string id) -> Routine {
        co_await WaitForSeconds{2.0f};
        w.push_back(id);
    };
    auto watcher = [](std::vector<std::string>& w, std::string id) -> Routine {
        WaitUntil late{[] { return Time::time() >= 2.0f - 1e-4f; }};
        co_await late;
        w.push_back(id);
    };
    auto next = [](std::vector<std::string>& w, std::string id) -> Routine {
        co_await NextFrame{};
        w.push_back(id);
    };
    host.StartCoroutine(sleeper(woke, "sleeper 0"));
    host.StartCoroutine(watcher(woke, "watcher 1"));
    host.StartCoroutine(sleeper(woke, "sleeper 2"));
    runtime().RunFor(2.1);
    EXPECT_EQ(woke, (std::vector<std::string>{"sleeper 0", "watcher 1", "sleeper 2"}));

    woke.clear();
    // Started in this order: outer, then inner from inside it, which is filed first.
    auto outer = [](Host& h, std::vector<std::string>& w, auto inner) -> Routine {
        h.StartCoroutine(inner(w, "inner"));
        co_await NextFrame{};
        w.push_back("outer");
    };
    auto starter = [](Host& h, std::vector<std::string>& w, auto outerRoutine, auto inner) -> Routine {
        h.StartCoroutine(outerRoutine(h, w, inner));
        co_await NextFrame{};
    };
    host.StartCoroutine(starter(host, woke, outer, next));
    StepFrames(3);
    EXPECT_EQ(woke, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_EQ(runtime().routines().count(), 0u);
}

TEST_F(RoutineTest, ManyLongSleepersStartedAndStoppedLeaveNothingBehind) {
    for (int round = 0; round < 50; ++round) {
        std::vector<Coroutine> handles;
        for (int i = 0; i < 20; ++i) {
            handles.push_back(host.StartCoroutine([]() -> Routine { co_await WaitForSeconds{1e6f}; }()));
        }
        host.StopAllCoroutines();
        StepFrames(1);
        for (auto& h : handles) EXPECT_FALSE(h.running());
    }
    EXPECT_EQ(runtime().routines().count(), 0u);
}

// A routine that, in its turn of the frame's walk, stops every routine of another component (one
// already resumed in this frame, one not yet reached, one sleeping in the heap) and starts another,
// after one that ended in the same walk: the walk goes on with the rest, in start order.
TEST_F(RoutineTest, RoutineStoppingOthersDuringTheWalkLeavesTheRestInOrder) {
    auto& other = GameObject::Create("other").AddComponent<Host>();
    std::vector<std::string> woke;
    auto ticker = [](std::vector<std::string>& w, std::string id) -> Routine {
        while (true) {
            co_await NextFrame{};
            w.push_back(id);
        }
    };
    std::vector<Coroutine> stopped{other.StartCoroutine(ticker(woke, "before"))};
    host.StartCoroutine([](std::vector<std::string>& w) -> Routine {
        co_await NextFrame{};
        w.push_back("ends");
    }(woke));
    host.StartCoroutine([](Host& h, Host& o, std::vector<std::string>& w, auto tick) -> Routine {
        co_await NextFrame{};
        w.push_back("stopper");
        o.StopAllCoroutines();
        h.StartCoroutine(tick(w, "started"));
        co_await NextFrame{};
        w.push_back("stopper");
    }(host, other, woke, ticker));
    stopped.push_back(other.StartCoroutine(ticker(woke, "after")));
    stopped.push_back(other.StartCoroutine([]() -> Routine { co_await WaitForSeconds{1e6f}; }()));
    host.StartCoroutine(ticker(woke, "last"));
    StepFrames(2);
    EXPECT_EQ(woke,
              (std::vector<std::string>{"before", "ends", "stopper", "last", "stopper", "last", "started"}));
    for (const Coroutine& c : stopped) EXPECT_FALSE(c.running());
    EXPECT_EQ(runtime().routines().count(), 2u);  // "last" and "started"
    host.StopAllCoroutines();
    StepFrames(1);
    EXPECT_EQ(runtime().routines().count(), 0u);
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    int after = 0;
    host.StartCoroutine([](Host& h, int& a) -> Routine {
        co_await NextFrame{};
        h.StopAllCoroutines();
        ++a;  // still runs: the stop takes effect at the next wait
        co_await NextFrame{};
        ++a;
    }(host, after));
    StepFrames(3);
    EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEnds) {
    host.StartCoroutine([]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }());
    StepFrames(2);
    EXPECT_EQ(log().Count("routine failed", LogType::Exception), 1);
    EXPECT_EQ(runtime().routines().count(), 0u);
}

TEST_F(RoutineTest, DelayedCallsRunOnceOrRepeatUntilCancelled) {
    int once = 0, repeated = 0;
    host.Invoke([&] { ++once; }, 0.25f);
    host.InvokeRepeating([&] { ++repeated; }, 0.1f, 0.1f);
    EXPECT_TRUE(host.IsInvoking());
    runtime().RunFor(0.5);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 5);
    host.CancelInvoke();
    EXPECT_FALSE(host.IsInvoking());
    runtime().RunFor(0.5);
    EXPECT_EQ(repeated, 5);
}

}  // namespace
