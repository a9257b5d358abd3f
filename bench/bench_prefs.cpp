// PlayerPrefs SetInt then GetInt of one int, as the game does at every landing. Each set is a committed
// transaction in the write-ahead log (no sync to the disk), which is what keeps it under 50 µs.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/PlayerPrefs.h"

namespace {

void BM_PlayerPrefsSetIntThenGetInt(benchmark::State& state) {
    char pattern[] = "/tmp/molehop-bench-prefs-XXXXXX";
    std::string folder = ::mkdtemp(pattern);
    {
        Engine::RuntimeOptions options;
        options.persistentDataPath = folder;
        Engine::Runtime runtime(options);
        Engine::PlayerPrefs::SetInt("higscore3", 0);  // opens the store outside the timing
        int score = 0;
        for (auto _ : state) {
            Engine::PlayerPrefs::SetInt("higscore3", ++score);
            benchmark::DoNotOptimize(Engine::PlayerPrefs::GetInt("higscore3"));
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PlayerPrefsSetIntThenGetInt)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
