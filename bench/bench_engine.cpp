// Per-frame costs of the engine, each beside the floor of the same work done bare in this program:
// behaviours' Update against plain virtual calls on the same objects, resumed routines against calls
// through function pointers, running tweens against setting each one's eased position directly.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Engine.h"

using namespace Engine;

namespace {

constexpr int kCount = 10000;

struct Updates : MonoBehaviour {
    int frames = 0;
    void Update() override { ++frames; }
};

struct OverridesNothing : MonoBehaviour {};

// ns per item: the counter reads the time of one iteration divided by `count`.
void PerItem(benchmark::State& state, const char* name, int count) {
    state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameUpdates(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Runtime runtime;
    for (int i = 0; i < count; ++i) GameObject::Create("c").AddComponent<Updates>();
    runtime.Step();  // Starts
    for (auto _ : state) runtime.Step();
    PerItem(state, "ns_per_component", count);
}
BENCHMARK(BM_FrameUpdates)->Arg(1000)->Arg(kCount);

// The floor: the same components' Update called through a plain list of base pointers.
void BM_FrameUpdates_Floor(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Runtime runtime;
    std::vector<Behaviour*> all;
    for (int i = 0; i < count; ++i) all.push_back(&GameObject::Create("c").AddComponent<Updates>());
    runtime.Step();
    for (auto _ : state) {
        for (Behaviour* b : all) b->Update();
        benchmark::ClobberMemory();
    }
    PerItem(state, "ns_per_component", count);
}
BENCHMARK(BM_FrameUpdates_Floor)->Arg(1000)->Arg(kCount);

// Behaviours that override neither Update nor LateUpdate: the frame does not visit them.
void BM_FrameIdleBehaviours(benchmark::State& state) {
    Runtime runtime;
    for (int i = 0; i < kCount; ++i) GameObject::Create("c").AddComponent<OverridesNothing>();
    runtime.Step();
    for (auto _ : state) runtime.Step();
    PerItem(state, "ns_per_component", kCount);
}
BENCHMARK(BM_FrameIdleBehaviours);

// The frame with nothing in it, for comparison with the idle behaviours.
void BM_FrameEmpty(benchmark::State& state) {
    Runtime runtime;
    runtime.Step();
    for (auto _ : state) runtime.Step();
}
BENCHMARK(BM_FrameEmpty);

Routine SleepForever() {
    while (true) co_await WaitForSeconds{1e9f};
}

// Routines that sleep far beyond the frame: a frame with them costs what the empty frame costs
// (BM_FrameEmpty is its floor), whatever their number.
void BM_SleepingRoutines(benchmark::State& state) {
    Runtime runtime;
    auto& host = GameObject::Create("host").AddComponent<OverridesNothing>();
    for (int i = 0; i < kCount; ++i) host.StartCoroutine(SleepForever());
    runtime.Step();
    for (auto _ : state) runtime.Step();
    PerItem(state, "ns_per_routine", kCount);
}
BENCHMARK(BM_SleepingRoutines);

// The work a resumed routine does: counts its frames in its own state.
Routine CountEveryFrame(long& frames) {
    while (true) {
        ++frames;
        co_await NextFrame{};
    }
}

// A wait of 10 ms, which falls due in every frame of 1/60 s.
Routine CountEveryWait(long& frames) {
    while (true) {
        ++frames;
        co_await WaitForSeconds{0.01f};
    }
}

// Resumes per frame (each item should resume in every frame), and ns per item.
void ReportResumed(benchmark::State& state, long resumed, int count, std::int64_t frames) {
    state.counters["resumed_per_frame"] = static_cast<double>(resumed) / static_cast<double>(frames);
    PerItem(state, "ns_per_routine", count);
}

template <class Make>
void BM_Routines(benchmark::State& state, Make make) {
    const auto count = static_cast<int>(state.range(0));
    Runtime runtime;
    auto& host = GameObject::Create("host").AddComponent<OverridesNothing>();
    std::vector<std::unique_ptr<long>> counters;
    for (int i = 0; i < count; ++i) {
        counters.push_back(std::make_unique<long>(0));
        host.StartCoroutine(make(*counters.back()));
    }
    runtime.Step();
    for (auto _ : state) runtime.Step();
    long resumed = 0;
    for (auto& c : counters) resumed += *c;
    ReportResumed(state, resumed, count, state.iterations() + 1);  // the first frame too
}
BENCHMARK_CAPTURE(BM_Routines, ResumedEveryFrame, CountEveryFrame)->Arg(1000)->Arg(kCount);
BENCHMARK_CAPTURE(BM_Routines, WaitFallingDue, CountEveryWait)->Arg(1000)->Arg(kCount);

// The floor of both: the same count kept in a state of its own per item, the frame calling each
// item through a plain function pointer, with the wait's due time checked and set again for the
// timed one (a frame of the runtime holding nothing else is added, as the routines' frame has one).
struct Counted {
    long frames = 0;
};
struct Callback {
    void (*call)(Counted&);
    Counted* item;
    double due;
};

void CountFrame(Counted& item) {
    ++item.frames;
}

void BM_Routines_Floor(benchmark::State& state, bool timed) {
    const auto count = static_cast<int>(state.range(0));
    Runtime runtime;
    std::vector<std::unique_ptr<Counted>> items;
    std::vector<Callback> callbacks;
    for (int i = 0; i < count; ++i) {
        items.push_back(std::make_unique<Counted>());
        callbacks.push_back({&CountFrame, items.back().get(), 0.0});
    }
    for (auto _ : state) {
        runtime.Step();
        const double now = runtime.gameTime();
        for (Callback& c : callbacks) {
            if (timed) {
                if (c.due > now) continue;
                c.due = now + 0.01;
            }
            c.call(*c.item);
        }
        benchmark::ClobberMemory();
    }
    long resumed = 0;
    for (auto& item : items) resumed += item->frames;
    ReportResumed(state, resumed, count, state.iterations());
}
BENCHMARK_CAPTURE(BM_Routines_Floor, ResumedEveryFrame, false)->Arg(1000)->Arg(kCount);
BENCHMARK_CAPTURE(BM_Routines_Floor, WaitFallingDue, true)->Arg(1000)->Arg(kCount);

// Running tweens moving objects along x; with `callbacks`, each also has an update callback too big
// for std::function's inline storage.
void RunTweens(benchmark::State& state, bool callbacks) {
    const auto count = static_cast<int>(state.range(0));
    Runtime runtime;
    long sum = 0;
    for (int i = 0; i < count; ++i) {
        Tween tween = DOLocalMoveX(GameObject::Create("t").transform(), 10.0f, 1e6f);
        std::array<long, 3> payload{i, i, i};
        if (callbacks) tween.OnUpdate([&sum, payload] { sum += payload[0]; });
    }
    runtime.Step();
    runtime.Step();  // started
    for (auto _ : state) runtime.Step();
    benchmark::DoNotOptimize(sum);
    PerItem(state, "ns_per_tween", count);
}

void BM_RunningTweens(benchmark::State& state) {
    RunTweens(state, false);
}
BENCHMARK(BM_RunningTweens)->Arg(1000)->Arg(kCount);

void BM_RunningTweensWithUpdateCallbacks(benchmark::State& state) {
    RunTweens(state, true);
}
BENCHMARK(BM_RunningTweensWithUpdateCallbacks)->Arg(1000)->Arg(kCount);

// An update callback's least form: a plain function and the same data the tweens' callbacks hold.
struct UpdateCall {
    void (*call)(const UpdateCall&);
    long* sum;
    std::array<long, 3> payload;
};

// What a tween of one axis needs at the least: its target and the target's live flag (a tween never
// touches a destroyed object), its own clock and its start and change.
struct BareTween {
    Transform* target;
    const LiveFlag* alive;
    double position;
    float duration;
    float start, change;
};

// The floor: each frame, every tween's own eased position set directly on the same kind of objects
// while it runs and its target lives; with `callbacks`, each one's callback then called through a
// plain function pointer.
void RunTweensFloor(benchmark::State& state, bool callbacks) {
    const auto count = static_cast<int>(state.range(0));
    Runtime runtime;
    long sum = 0;
    std::vector<BareTween> tweens;
    std::vector<UpdateCall> calls;
    for (int i = 0; i < count; ++i) {
        Transform& target = GameObject::Create("t").transform();
        tweens.push_back({&target, target.liveFlag().get(), 0.0, 1e6f, 0.0f, 10.0f});
        calls.push_back({[](const UpdateCall& c) { *c.sum += c.payload[0]; }, &sum, {i, i, i}});
    }
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        for (std::size_t i = 0; i < tweens.size(); ++i) {
            BareTween& t = tweens[i];
            if (!t.alive->alive || !(t.position + dt < t.duration)) continue;
            t.position += dt;
            const float s = EaseValue(Ease::OutQuad, static_cast<float>(t.position) / t.duration);
            Vector3 p = t.target->localPosition();
            p.x = t.start + t.change * s;
            t.target->SetLocalPosition(p);
            if (callbacks) calls[i].call(calls[i]);
        }
    }
    benchmark::DoNotOptimize(sum);
    PerItem(state, "ns_per_tween", count);
}

void BM_RunningTweens_Floor(benchmark::State& state) {
    RunTweensFloor(state, false);
}
BENCHMARK(BM_RunningTweens_Floor)->Arg(1000)->Arg(kCount);

void BM_RunningTweensWithUpdateCallbacks_Floor(benchmark::State& state) {
    RunTweensFloor(state, true);
}
BENCHMARK(BM_RunningTweensWithUpdateCallbacks_Floor)->Arg(1000)->Arg(kCount);

}  // namespace

BENCHMARK_MAIN();
