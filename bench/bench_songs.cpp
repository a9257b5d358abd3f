// Songs: beat tracking scored on the evaluation set, ours beside aubio's; rendering MIDI with FluidSynth
// beside the fluidsynth command-line renderer on the same file, soundfont and sample rate; all shipped songs
// rendered in parallel; importing a 3-minute song.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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

// What the build does per song: synthesis, loudness and Ogg Vorbis encoding.
void BM_RenderToOgg(benchmark::State& state) {
    std::string out = (Folder() / "dense.ogg").string();
    for (auto _ : state) SongRenderer::Render(DenseMidi(), out, {});
    Report(state, MidiFile::Load(DenseMidi()).Length());
}

// The same output as the fluidsynth program's: a 16-bit WAV file, here at the common loudness.
void BM_RenderToWav(benchmark::State& state) {
    std::string out = (Folder() / "dense.wav").string();
    for (auto _ : state) SongRenderer::Render(DenseMidi(), out, {});
    Report(state, MidiFile::Load(DenseMidi()).Length());
}

// The fluidsynth program on the same MIDI and soundfont at the same rate, writing a WAV file.
void BM_FluidsynthCommandLine(benchmark::State& state) {
    std::string out = (Folder() / "cli.wav").string();
    for (auto _ : state) {
        pid_t child = fork();
        if (child == 0) {
            execlp("fluidsynth", "fluidsynth", "-ni", "-q", "-r", "44100", "-F", out.c_str(),
                   SongRenderer::kDefaultSoundFont, DenseMidi().c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("fluidsynth failed");
    }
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
