// Cost of one engine frame per component: empty Updates, and routines waiting on game time.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"

using namespace Engine;

namespace {

struct Empty : MonoBehaviour {
    void Update() override {}
};

struct Waiter : MonoBehaviour {};

Routine WaitForever() {
    while (true) co_await WaitForSeconds{1e9f};
}

void BM_FrameWithEmptyUpdates(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Runtime runtime;
    for (int i = 0; i < count; ++i) GameObject::Create("c").AddComponent<Empty>();
    runtime.Step();  // Starts
    for (auto _ : state) runtime.Step();
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithEmptyUpdates)->Arg(1000);

void BM_FrameWithWaitingRoutines(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    Runtime runtime;
    auto& host = GameObject::Create("host").AddComponent<Waiter>();
    for (int i = 0; i < count; ++i) host.StartCoroutine(WaitForever());
    runtime.Step();
    for (auto _ : state) runtime.Step();
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithWaitingRoutines)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
