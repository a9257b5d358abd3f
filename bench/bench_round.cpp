// Whole rounds of the play scene: one frame mid-song, a three-minute song autoplayed headless, and a
// thousand rounds in one process with the peak memory watched.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/AutoplayRound.h"
#include "app/Scenes.h"
#include "engine/Engine.h"
#include "gameplay/GameManager.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/catalogue/SoundManager.h"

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

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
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

// Its floor: a frame of the same runtime holding the music player alone (every system's pass, no round).
void BM_EmptySceneFrame(benchmark::State& state) {
    SongFolder folder(180.0);
    Game game(folder);
    game.runtime.RegisterScene(99, "Empty", [] {});
    game.runtime.LoadSceneNow("Empty");
    for (auto _ : state) game.runtime.Step(1.0 / 60.0);
}
BENCHMARK(BM_EmptySceneFrame)->Iterations(5400)->Unit(benchmark::kMicrosecond);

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

void BM_ThousandRounds(benchmark::State& state) {
    SongFolder folder(30.0);
    Game game(folder);
    SilentMusic(30.0);
    long at10 = 0;
    long at1000 = 0;
    int wins = 0;
    for (auto _ : state) {
        for (int i = 1; i <= 1000; ++i) {
            wins += game.round.Play(game.runtime, game.bot).win ? 1 : 0;
            if (i == 10) at10 = PeakRssKb();
        }
        at1000 = PeakRssKb();
    }
    state.counters["rss10_kb"] = static_cast<double>(at10);
    state.counters["rss1000_kb"] = static_cast<double>(at1000);
    state.counters["growth_pct"] = 100.0 * static_cast<double>(at1000 - at10) / static_cast<double>(at10);
    state.counters["wins"] = wins;
}
BENCHMARK(BM_ThousandRounds)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
