// The level builder: building the timeline of a long song (file reads of warm persistent copies
// included), and laying out one platform with the play scene's full pool.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "app/PlaySceneValues.h"
#include "app/Scenes.h"
#include "engine/Engine.h"
#include "gameplay/MapManager.h"

using namespace Engine;

namespace {

// A packaged folder with a catalogue of one song of `beats` beats, and a persistent folder; both
// removed with the object.
struct LongSong {
    std::filesystem::path packaged;
    std::filesystem::path persistent;

    explicit LongSong(int beats) {
        auto base = std::filesystem::temp_directory_path() /
                    ("molehop-bench-" + std::to_string(std::random_device{}()));
        packaged = base / "assets";
        persistent = base / "data";
        std::filesystem::create_directories(packaged);
        std::filesystem::create_directories(persistent);
        std::ofstream(packaged / "catalogue.json")
            << R"({"songs":[{"s_Name":"Long","name_beat":"long_beat","name_type":"long_type","typeSong":0}]})";
        std::ofstream beatFile(packaged / "long_beat.txt");
        std::ofstream typeFile(packaged / "long_type.txt");
        const float gaps[] = {0.6f, 0.3f, 0.45f, 1.2f, 0.8f};
        float t = 1.0f;
        for (int i = 0; i < beats; ++i) {
            beatFile << t << '#';
            typeFile << (i % 4 == 3 ? 0 : 1) << "\r\n";
            t += gaps[i % 5];
        }
    }
    ~LongSong() {
        std::error_code ignored;
        std::filesystem::remove_all(packaged.parent_path(), ignored);
    }
    RuntimeOptions Options() const {
        RuntimeOptions options;
        options.streamingAssetsPath = packaged.string();
        options.persistentDataPath = persistent.string();
        options.seed = 1;
        return options;
    }
};

// A fresh play scene (its round flow has built the level), with the level taken down again so that
// SetListTime can build it anew.
MapManager& LoadPlayScene(Runtime& runtime) {
    runtime.LoadSceneNow("Game Play");
    runtime.Step();
    MapManager& map = *MapManager::Instance();
    for (auto& platform : map.ListPlatform()) platform->SetActive(false);
    for (auto& star : map._listStar) star->SetActive(false);
    map.ListPlatform().clear();
    map._listStar.clear();
    map._listTime.clear();
    map._listPlatformType.clear();
    map._listPosAllPlatform.clear();
    map._indexCreateStar = 0;
    map._prePositionMole = Vector3(0.0f);
    return map;
}

template <class F>
double Seconds(F&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SetListTime(benchmark::State& state) {
    LongSong song(static_cast<int>(state.range(0)));
    Runtime runtime(song.Options());
    RegisterGameScenes(runtime);
    LoadPlayScene(runtime);  // the round flow's build leaves the persistent copies
    for (auto _ : state) {
        MapManager& map = LoadPlayScene(runtime);
        state.SetIterationTime(Seconds([&] { map.SetListTime(PlaySceneValues::kGameSpeed); }));
        benchmark::DoNotOptimize(map.countPlatform);
    }
}
BENCHMARK(BM_SetListTime)->Arg(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Appends every number of `text` that ends at a `separator` (or at the end) to `out`.
template <class T>
void ParseEach(const std::string& text, char separator, std::vector<T>& out) {
    for (const char *p = text.data(), *end = p + text.size(); p < end;) {
        T value{};
        auto [next, error] = std::from_chars(p, end, value);
        if (error == std::errc()) out.push_back(value);
        p = std::find(next, end, separator) + 1;
    }
}

// The floor: the same two persistent files read, the beat times into a vector of floats and the type
// codes into a vector of ints.
void BM_SetListTime_Floor(benchmark::State& state) {
    LongSong song(static_cast<int>(state.range(0)));
    {
        Runtime runtime(song.Options());
        RegisterGameScenes(runtime);
        LoadPlayScene(runtime);  // leaves the persistent copies
    }
    const auto beatPath = song.persistent / "long_beat.txt";
    const auto typePath = song.persistent / "long_type.txt";
    if (!std::filesystem::exists(beatPath) || !std::filesystem::exists(typePath)) {
        state.SkipWithError("the round flow left no persistent copies");
        return;
    }
    std::vector<float> times;
    std::vector<int> types;
    for (auto _ : state) {
        times.clear();
        types.clear();
        ParseEach(ReadWhole(beatPath), '#', times);
        ParseEach(ReadWhole(typePath), '\n', types);
        benchmark::DoNotOptimize(times.data());
        benchmark::DoNotOptimize(types.data());
    }
    state.counters["beats"] = static_cast<double>(times.size());
}
BENCHMARK(BM_SetListTime_Floor)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_CreatePlatform(benchmark::State& state) {
    LongSong song(3000);
    Runtime runtime(song.Options());
    RegisterGameScenes(runtime);
    MapManager* map = &LoadPlayScene(runtime);
    map->SetListTime(PlaySceneValues::kGameSpeed);
    for (auto _ : state) {
        if (map->_indexCreatePlatform == map->countPlatform) {
            map = &LoadPlayScene(runtime);
            map->SetListTime(PlaySceneValues::kGameSpeed);
        }
        // As in play: the platform landed on goes back to the pool, and so do stars and barriers
        // passed long ago.
        int landed = map->_indexCreatePlatform - PlaySceneValues::kNumStartPlatform;
        if (landed >= 0) map->GetNextPlatformGO(landed)->SetActive(false);
        if (map->_listStar.size() > 20) map->_listStar[map->_listStar.size() - 21]->SetActive(false);
        runtime.Step(0.5);
        state.SetIterationTime(Seconds([&] { map->CreatePlatform(); }));
    }
}
BENCHMARK(BM_CreatePlatform)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The floor: one pooled object of the play scene's platforms taken, placed, switched on and named,
// and another switched off, as a layout does at the least.
void BM_CreatePlatform_Floor(benchmark::State& state) {
    LongSong song(3000);
    Runtime runtime(song.Options());
    RegisterGameScenes(runtime);
    MapManager& map = LoadPlayScene(runtime);
    std::vector<GameObject*> pool;
    for (const auto& object : runtime.objects())
        if (object->name() == "Platform" || object->name().starts_with("Platform"))
            pool.push_back(object.get());
    if (pool.size() < 2) {
        state.SkipWithError("no pooled platforms");
        return;
    }
    for (GameObject* p : pool) p->SetActive(false);
    std::size_t next = 0;
    float z = 0.0f;
    for (auto _ : state) {
        runtime.Step(0.5);
        state.SetIterationTime(Seconds([&] {
            GameObject& platform = *pool[next];
            pool[(next + pool.size() / 2) % pool.size()]->SetActive(false);
            platform.transform().SetLocalPosition({1.0f, 0.0f, z += 4.0f});
            platform.SetActive(true);
            platform.SetName(std::to_string(next));
            next = (next + 1) % pool.size();
        }));
    }
    benchmark::DoNotOptimize(map.countPlatform);
    state.counters["pool"] = static_cast<double>(pool.size());
}
BENCHMARK(BM_CreatePlatform_Floor)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
