// Whole rounds of the play scene: one frame mid-song, a three-minute song autoplayed headless, and a
// thousand rounds in one process with the peak memory watched.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/AutoplayRound.h"
#include "app/Scenes.h"
#include "engine/Engine.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/catalogue/SoundManager.h"

extern char** environ;

using namespace Engine;

namespace {

// A packaged folder holding one song of `seconds` seconds: a beat every 0.3 to 1.2 s, mostly
// platforms, some stars; removed with the object.
struct SongFolder {
    std::filesystem::path base;

    explicit SongFolder(double seconds) {
        base = std::filesystem::temp_directory_path() /
               ("molehop-round-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(base / "assets");
        std::filesystem::create_directories(base / "data");
        std::ofstream(base / "assets" / "catalogue.json")
            << R"({"songs":[{"s_Name":"Bench","name_beat":"bench_beat","name_type":"bench_type","typeSong":0}]})";
        std::ofstream beats(base / "assets" / "bench_beat.txt");
        std::ofstream types(base / "assets" / "bench_type.txt");
        const double gaps[] = {0.5, 0.3, 0.6, 1.2, 0.4, 0.8, 0.35, 0.7};
        int i = 0;
        for (double t = 1.0; t < seconds - 1.0; t += gaps[i++ % 8]) {
            beats << t << '#';
            types << (i % 3 == 2 ? 0 : 1) << "\r\n";
        }
    }
    ~SongFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
    RuntimeOptions Options() const {
        RuntimeOptions options;
        options.streamingAssetsPath = (base / "assets").string();
        options.persistentDataPath = (base / "data").string();
        options.seed = 7;
        return options;
    }
};

// The song's music as a silent clip of its length, so that music positions move as in play.
void SilentMusic(double seconds) {
    for (Song& song : SoundManager::Instance()->dataSong->songs)
        song.audio = std::make_shared<AudioClip>(
            song.s_Name, 1000, 1, std::vector<float>(static_cast<std::size_t>(seconds * 1000)));
}

struct Game {
    explicit Game(const SongFolder& folder) : runtime(folder.Options()) {
        RegisterGameScenes(runtime);
        runtime.LoadSceneNow("Game Play");  // the music player, kept across loads
    }
    Runtime runtime;
    AutoPlayer bot;
    AutoplayRound round;
};

// What the process holds now: the heap's bytes in use, and the resident set.
struct Memory {
    double heapKb;
    double rssKb;
};
Memory MemoryNow() {
    const struct mallinfo2 heap = mallinfo2();
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return {static_cast<double>(heap.uordblks + heap.hblkhd) / 1024.0,
            static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0};
}

void BM_PlaySceneFrame(benchmark::State& state) {
    SongFolder folder(180.0);
    Game game(folder);
    SilentMusic(180.0);
    game.runtime.LoadSceneNow("Game Play");
    game.runtime.Step();
    PlayerManager* ball = PlayerManager::Instance();
    GameManager::Instance()->StartGame();
    auto& input = game.runtime.System<InputSystem>();
    // Mid-song, the bot steering.
    while (game.runtime.gameTime() < 60.0) {
        game.bot.Feed(input);
        game.runtime.Step(1.0 / 60.0);
    }
    for (auto _ : state) {
        game.bot.Feed(input);
        game.runtime.Step(1.0 / 60.0);
    }
    state.counters["alive"] = ball->_isAlive ? 1 : 0;
    state.counters["song_s"] = game.runtime.gameTime();
}
// 90 s of a 180 s song, from its 60th second. The round's logic per frame (the ball on the music clock,
// the judging, the layout, the contacts, the bot's input) and the scene's animation: 50 µs at most.
BENCHMARK(BM_PlaySceneFrame)->Iterations(5400)->Unit(benchmark::kMicrosecond);

// The floor: the engine's frame with as many objects as the play scene has mid-song (as many of them
// active), none of them with a component that runs.
void BM_PlaySceneFrame_Floor(benchmark::State& state) {
    std::size_t objects = 0, active = 0;
    {
        SongFolder folder(180.0);
        Game game(folder);
        SilentMusic(180.0);
        game.runtime.LoadSceneNow("Game Play");
        game.runtime.Step();
        GameManager::Instance()->StartGame();
        auto& input = game.runtime.System<InputSystem>();
        while (game.runtime.gameTime() < 60.0) {
            game.bot.Feed(input);
            game.runtime.Step(1.0 / 60.0);
        }
        for (const auto& object : game.runtime.objects()) {
            ++objects;
            active += object->activeSelf() ? 1 : 0;
        }
    }
    Runtime runtime;
    for (std::size_t i = 0; i < objects; ++i) GameObject::Create("o").SetActive(i < active);
    runtime.Step();
    for (auto _ : state) runtime.Step(1.0 / 60.0);
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["active"] = static_cast<double>(active);
}
BENCHMARK(BM_PlaySceneFrame_Floor)->Iterations(5400)->Unit(benchmark::kMicrosecond);

void BM_AutoplayThreeMinuteSong(benchmark::State& state) {
    SongFolder folder(180.0);
    Game game(folder);
    SilentMusic(180.0);
    double played = 0.0;
    bool won = true;
    for (auto _ : state) {
        RoundTrace::Summary summary = game.round.Play(game.runtime, game.bot);
        played += summary.game;
        won = won && summary.win;
    }
    state.counters["game_s_per_round"] = played / static_cast<double>(state.iterations());
    // Game seconds played per second of wall time.
    state.counters["x_realtime"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
    state.counters["won"] = won ? 1 : 0;
}
BENCHMARK(BM_AutoplayThreeMinuteSong)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

#ifdef MOLEHOP_SIM_BINARY
// One run of `molehop-sim ARGS...` in a fresh data folder: its output and its wall time.
struct ProcessRun {
    std::string output;
    double seconds = 0.0;
    bool ok = false;
};
ProcessRun RunSim(std::vector<std::string> args) {
    const auto data =
        std::filesystem::temp_directory_path() / ("molehop-sim-" + std::to_string(std::random_device{}()));
    args.insert(args.begin(), MOLEHOP_SIM_BINARY);
    args.insert(args.end(), {"--data", data.string()});
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ProcessRun run;
    int out[2];
    if (pipe(out) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    char buffer[4096];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 1;
    if (spawned == 0) waitpid(pid, &status, 0);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ok = spawned == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return run;
}

// A shipped song's round autoplayed by the headless host as a whole process (start-up, the song's
// level and music, the round, exit), in game seconds per second of wall time.
void BM_AutoplayWholeProcess(benchmark::State& state) {
    const std::string song = std::to_string(state.range(0));
    double game = 0.0, wall = 0.0;
    for (auto _ : state) {
        ProcessRun run = RunSim({"--scene", "2", "--song", song, "--autoplay"});
        const auto at = run.output.find(" game=");
        if (!run.ok || at == std::string::npos) {
            state.SkipWithError("molehop-sim did not play the round");
            return;
        }
        game += std::stod(run.output.substr(at + 6));
        wall += run.seconds;
        state.SetIterationTime(run.seconds);
    }
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = game / wall;
}
BENCHMARK(BM_AutoplayWholeProcess)
    ->DenseRange(0, 7)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The floor: the same process started on the play scene and stopped after its first frame.
void BM_AutoplayWholeProcess_Floor(benchmark::State& state) {
    for (auto _ : state) {
        ProcessRun run = RunSim({"--scene", "2", "--song", "0", "--seconds", "0"});
        if (!run.ok) {
            state.SkipWithError("molehop-sim failed");
            return;
        }
        state.SetIterationTime(run.seconds);
    }
}
BENCHMARK(BM_AutoplayWholeProcess_Floor)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

// Growth between round 100 (pools, caches and the allocator have settled) and round 1000 of this
// run, read from the heap in use and the resident set at those two rounds: figures that earlier
// benchmarks in the process do not set, as they would a high-water mark.
void BM_ThousandRounds(benchmark::State& state) {
    SongFolder folder(30.0);
    Game game(folder);
    SilentMusic(30.0);
    Memory at100{}, at1000{};
    int wins = 0;
    for (auto _ : state) {
        for (int i = 1; i <= 1000; ++i) {
            wins += game.round.Play(game.runtime, game.bot).win ? 1 : 0;
            if (i == 100) at100 = MemoryNow();
        }
        at1000 = MemoryNow();
    }
    state.counters["heap100_kb"] = at100.heapKb;
    state.counters["heap1000_kb"] = at1000.heapKb;
    state.counters["heap_growth_pct"] = 100.0 * (at1000.heapKb - at100.heapKb) / at100.heapKb;
    state.counters["rss100_kb"] = at100.rssKb;
    state.counters["rss1000_kb"] = at1000.rssKb;
    state.counters["rss_growth_pct"] = 100.0 * (at1000.rssKb - at100.rssKb) / at100.rssKb;
    state.counters["wins"] = wins;
}
BENCHMARK(BM_ThousandRounds)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
