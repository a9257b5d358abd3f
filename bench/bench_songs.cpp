// Songs: beat tracking scored on the evaluation set, ours beside aubio's; rendering MIDI with FluidSynth
// beside the fluidsynth command-line renderer on the same file, soundfont and sample rate; all shipped songs
// rendered in parallel; importing a 3-minute song.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "AubioTracker.h"
#include "BeatBench.h"
#include "BeatEval.h"
#include "BeatTracker.h"
#include "Composer.h"
#include "SongImporter.h"
#include "SongRenderer.h"
#include "engine/platform/AudioDecoder.h"
#include "engine/platform/File.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("molehop-bench-songs-" + std::to_string(::getpid()));
        fs::create_directories(f);
        return f;
    }();
    return folder;
}

// A dense two-minute arrangement: dance at 128 BPM, 64 bars.
const std::string& DenseMidi() {
    static const std::string path = [] {
        ComposeOptions options;
        options.seed = 37;
        options.bpm = 128;
        options.bars = 64;
        options.key = "F#m";
        options.style = "dance";
        std::string p = (Folder() / "dense.mid").string();
        Composer::Compose(options).Save(p);
        return p;
    }();
    return path;
}

void Report(benchmark::State& state, double audioSeconds) {
    state.counters["audio_s"] = audioSeconds;
    state.counters["x_realtime"] = benchmark::Counter(audioSeconds * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
}

void BM_RenderSynthesisOnly(benchmark::State& state) {
    std::vector<std::uint8_t> midi = MidiFile::Load(DenseMidi()).Bytes();
    double seconds = 0;
    for (auto _ : state) {
        auto audio = SongRenderer::Synthesize(midi, {});
        seconds = audio.Seconds();
        benchmark::DoNotOptimize(audio.samples.data());
    }
    Report(state, seconds);
}

// The fluidsynth program on the same MIDI and soundfont at the same rate, writing a WAV file; false when
// it fails.
bool RunFluidsynthProgram(const std::string& out) {
    pid_t child = fork();
    if (child == 0) {
        execlp("fluidsynth", "fluidsynth", "-ni", "-q", "-r", "44100", "-F", out.c_str(),
               SongRenderer::kDefaultSoundFont, DenseMidi().c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// What the build does per song: synthesis, loudness and Ogg Vorbis encoding, the encoding on a second
// thread. Beside it its floor, the fluidsynth program writing WAV, run in turn with it (ours, the
// program, ours...); cpu_s is our processor time, both threads.
void BM_RenderToOgg(benchmark::State& state) {
    std::string out = (Folder() / "dense.ogg").string(), wav = (Folder() / "floor.wav").string();
    double floor = 0, cpu = 0;
    for (auto _ : state) {
        double cpuBefore = ProcessCpuSeconds();
        SongRenderer::Render(DenseMidi(), out, {});
        cpu += ProcessCpuSeconds() - cpuBefore;
        state.PauseTiming();
        auto start = std::chrono::steady_clock::now();
        if (!RunFluidsynthProgram(wav)) state.SkipWithError("fluidsynth failed");
        floor += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.ResumeTiming();
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["floor_s"] = floor / n;
    state.counters["cpu_s"] = cpu / n;
    // How many times as fast as the floor: its time over ours.
    state.counters["x_floor"] = benchmark::Counter(floor, benchmark::Counter::kIsRate);
    Report(state, MidiFile::Load(DenseMidi()).Length());
}

// The same output as the fluidsynth program's: a 16-bit WAV file, here at the common loudness.
void BM_RenderToWav(benchmark::State& state) {
    std::string out = (Folder() / "dense.wav").string();
    for (auto _ : state) SongRenderer::Render(DenseMidi(), out, {});
    Report(state, MidiFile::Load(DenseMidi()).Length());
}

void BM_FluidsynthCommandLine(benchmark::State& state) {
    std::string out = (Folder() / "cli.wav").string();
    for (auto _ : state)
        if (!RunFluidsynthProgram(out)) state.SkipWithError("fluidsynth failed");
    Report(state, MidiFile::Load(DenseMidi()).Length());
}

// Every shipped song rendered at once, one thread per song as the build's parallel jobs do.
void BM_RenderShippedSongsInParallel(benchmark::State& state) {
    std::vector<fs::path> songs;
    for (const auto& entry : fs::directory_iterator(fs::path(MOLEHOP_SOURCE_DIR) / "songs"))
        if (entry.path().extension() == ".mid") songs.push_back(entry.path());
    double seconds = 0;
    for (const fs::path& s : songs) seconds += MidiFile::Load(s.string()).Length();
    for (auto _ : state) {
        std::vector<std::thread> workers;
        for (const fs::path& s : songs)
            workers.emplace_back([&, s] {
                SongRenderer::Render(s.string(), (Folder() / s.filename()).replace_extension(".ogg").string(),
                                     {});
            });
        for (auto& w : workers) w.join();
    }
    state.counters["songs"] = static_cast<double>(songs.size());
    Report(state, seconds);
}

// The 3-minute pop song the import and tracking benchmarks work on, composed and rendered as NAME.ogg.
std::string RenderThreeMinuteSong(const std::string& name) {
    ComposeOptions options;
    options.seed = 11;
    options.bpm = 120;
    options.bars = 89;
    options.style = "pop";
    std::string midi = (Folder() / (name + ".mid")).string(), ogg = (Folder() / (name + ".ogg")).string();
    Composer::Compose(options).Save(midi);
    SongRenderer::Render(midi, ogg, {});
    return ogg;
}

// A 3-minute song rendered once, then imported: decoding, beat and onset tracking, level, copies.
void BM_ImportThreeMinuteSong(benchmark::State& state) {
    std::string ogg = RenderThreeMinuteSong("three");
    int round = 0;
    std::ostringstream progress;
    for (auto _ : state) {
        fs::path data = Folder() / ("data" + std::to_string(round++));
        auto result = SongImporter::Import(ogg, "Three", data.string(), progress);
        benchmark::DoNotOptimize(result.level.times.data());
        state.PauseTiming();
        fs::remove_all(data);
        state.counters["audio_s"] = result.seconds;
        state.ResumeTiming();
    }
}

// Runs songtool with `args` as a child process, its output dropped; its peak resident memory in KB, or
// 0 when it failed.
long SongtoolPeakKb(std::vector<std::string> args) {
    args.insert(args.begin(), MOLEHOP_SONGTOOL_BINARY);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return 0;
    return usage.ru_maxrss;
}

// This process's resident memory now, in KB.
long ResidentKb() {
    long pages = 0, resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The peak memory of a whole `songtool import` process importing the 3-minute song, beside its floor:
// the song's decoded audio as one channel at its own rate, the least the import would hold if it read
// the whole song before analysing it (it streams instead, holding it at the analysis rate). The song is
// rendered by a songtool process too: a child's peak counts its parent's memory at the moment it
// started, which must stay below the child's own.
void BM_ImportPeakMemory(benchmark::State& state) {
    ComposeOptions options;
    options.seed = 11;
    options.bpm = 120;
    options.bars = 89;
    options.style = "pop";
    std::string midi = (Folder() / "memory.mid").string(), ogg = (Folder() / "memory.ogg").string();
    Composer::Compose(options).Save(midi);
    if (SongtoolPeakKb({"render", midi, ogg}) == 0) {
        state.SkipWithError("songtool render failed");
        return;
    }
    long peakKb = 0;
    int round = 0;
    for (auto _ : state) {
        std::string data = (Folder() / ("memory-data" + std::to_string(round++))).string();
        long kb = SongtoolPeakKb({"import", ogg, "--name", "Memory", "--data", data});
        if (kb == 0) {
            state.SkipWithError("songtool import failed");
            return;
        }
        peakKb = std::max(peakKb, kb);
        fs::remove_all(data);
    }
    if (ResidentKb() >= peakKb) {
        state.SkipWithError("this process is larger than the import: run this benchmark on its own");
        return;
    }
    auto clip = Engine::AudioDecoder::Open(ogg);
    double floor = static_cast<double>(clip->samples()) * sizeof(float) / (1 << 20);
    state.counters["peak_mb"] = static_cast<double>(peakKb) / 1024.0;
    state.counters["floor_mb"] = floor;
    state.counters["x_floor"] = static_cast<double>(peakKb) / 1024.0 / floor;
}

// The evaluation sets (the tuning set and the held-out one) composed and rendered once; then both
// trackers track and are scored on every piece. The tables are printed once, the mean F-measures of
// each set are the counters.
void BM_BeatTrackingEvalSet(benchmark::State& state) {
    const std::vector<std::string> lists{MOLEHOP_SOURCE_DIR "/songs/beat-eval/tuning.txt",
                                         MOLEHOP_SOURCE_DIR "/songs/beat-eval/held-out.txt"};
    std::string folder = (Folder() / "beat-eval").string();
    BeatBench::Run(lists, folder);  // renders once; the timed runs find the renders in the cache
    std::vector<BeatBench::Set> sets;
    for (auto _ : state) sets = BeatBench::Run(lists, folder);
    std::ostringstream table;
    BeatBench::Print(sets, table);
    std::fputs(table.str().c_str(), stdout);
    for (const auto& set : sets) {
        double ours = 0, aubio = 0;
        for (const auto& r : set.results) ours += r.ours.fMeasure, aubio += r.aubio.fMeasure;
        auto n = static_cast<double>(set.results.size());
        state.counters[set.name + "_ours_meanF"] = ours / n;
        state.counters[set.name + "_aubio_meanF"] = aubio / n;
    }
}

// Tracking the beats of a 3-minute song, ours and (the floor: the same work by a tracker that looks
// at each hop once) aubio's.
const std::vector<float>& ThreeMinutes(int& rate) {
    static int sampleRate = 0;
    static const std::vector<float> mono = [] {
        std::string ogg = RenderThreeMinuteSong("track");
        std::vector<std::uint8_t> bytes;
        Engine::File::ReadAllBytes(ogg, bytes, Engine::FileLimits::kAudio);
        auto clip = Engine::AudioDecoder::Decode(bytes, "track");
        sampleRate = clip->frequency();
        return BeatEval::Mono(clip->data(), clip->channels());
    }();
    rate = sampleRate;
    return mono;
}

void BM_TrackThreeMinutesOurs(benchmark::State& state) {
    int rate = 0;
    const auto& mono = ThreeMinutes(rate);
    for (auto _ : state) benchmark::DoNotOptimize(BeatTracker::Analyse(mono, rate).beats.data());
    state.counters["audio_s"] = static_cast<double>(mono.size()) / rate;
}

void BM_TrackThreeMinutesAubioFloor(benchmark::State& state) {
    int rate = 0;
    const auto& mono = ThreeMinutes(rate);
    for (auto _ : state) benchmark::DoNotOptimize(AubioTracker::Analyse(mono, rate).beats.data());
    state.counters["audio_s"] = static_cast<double>(mono.size()) / rate;
}

}  // namespace

// First: a child's peak counts this process's memory when it started, which the later ones grow.
BENCHMARK(BM_ImportPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_BeatTrackingEvalSet)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_TrackThreeMinutesOurs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_TrackThreeMinutesAubioFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK(BM_RenderSynthesisOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RenderToOgg)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RenderToWav)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_FluidsynthCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_RenderShippedSongsInParallel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_ImportThreeMinuteSong)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(Folder());
}
