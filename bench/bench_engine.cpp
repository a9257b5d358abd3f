// Per-frame costs of the engine, each beside the floor of the same work done bare in this program:
// behaviours' Update against plain virtual calls on the same objects, waiting routines against a
// scan of their wake times, running tweens against setting the same eased positions directly.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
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

void BM_WaitingRoutines(benchmark::State& state) {
    Runtime runtime;
    auto& host = GameObject::Create("host").AddComponent<OverridesNothing>();
    for (int i = 0; i < kCount; ++i) host.StartCoroutine(SleepForever());
    runtime.Step();
    for (auto _ : state) runtime.Step();
    PerItem(state, "ns_per_routine", kCount);
}
BENCHMARK(BM_WaitingRoutines);

// The floor: a plain scan of the wake times for the ones that are due.
void BM_WaitingRoutines_Floor(benchmark::State& state) {
    std::vector<double> wakeTimes(kCount, 1e9);
    double now = 0.0;
    for (auto _ : state) {
        now += 1.0 / 60.0;
        int due = 0;
        for (double t : wakeTimes) due += t <= now;
        benchmark::DoNotOptimize(due);
    }
    PerItem(state, "ns_per_routine", kCount);
}
BENCHMARK(BM_WaitingRoutines_Floor);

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

// The floor: each frame, the same eased positions set directly on the same kind of objects.
void BM_RunningTweens_Floor(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Runtime runtime;
    std::vector<Transform*> targets;
    for (int i = 0; i < count; ++i) targets.push_back(&GameObject::Create("t").transform());
    double elapsed = 0.0;
    for (auto _ : state) {
        elapsed += 1.0 / 60.0;
        const float s = EaseValue(Ease::OutQuad, static_cast<float>(elapsed / 1e6));
        for (Transform* t : targets) {
            Vector3 p = t->localPosition();
            p.x = 10.0f * s;
            t->SetLocalPosition(p);
        }
    }
    PerItem(state, "ns_per_tween", count);
}
BENCHMARK(BM_RunningTweens_Floor)->Arg(1000)->Arg(kCount);

}  // namespace

BENCHMARK_MAIN();
