// The desktop host: the mixer's cost for 16 playing sources, and the time from starting the game to its
// first presented frame (needs a display; skipped without one).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "desktop/Mixer.h"
#include "engine/audio/AudioClip.h"

extern char** environ;

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

std::shared_ptr<Engine::AudioClip> Tone(int rate, float seconds, float frequency) {
    auto frames = static_cast<std::size_t>(rate * seconds);
    std::vector<float> samples(frames * 2);
    for (std::size_t i = 0; i < frames; ++i)
        samples[2 * i] = samples[2 * i + 1] =
            0.1f * std::sin(6.2831853f * frequency * static_cast<float>(i) / rate);
    return std::make_shared<Engine::AudioClip>("tone", rate, 2, std::move(samples));
}

// One second of output of 16 looping stereo sources at different pitches and clip rates; the time per
// iteration over one second is the share of one core the mixer takes.
void BM_Mixer16Sources(benchmark::State& state) {
    Desktop::Mixer mixer(kRate);
    std::vector<std::shared_ptr<Engine::AudioClip>> clips;
    for (int i = 0; i < 16; ++i) {
        clips.push_back(Tone(i % 2 ? 44100 : 48000, 5.0f, 220.0f + 20.0f * i));
        mixer.StartVoice(clips.back(), 0.1f * i, {0.5f + 0.07f * i, 0.5f, true});
    }
    std::vector<float> block(2 * kBlock);
    double seconds = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int done = 0; done < kRate; done += kBlock) mixer.Mix(block.data(), kBlock);
        benchmark::DoNotOptimize(block.data());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // Seconds of mixing per second of sound, as a share of one core.
    state.counters["core_percent"] = 100.0 * seconds / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Mixer16Sources)->Unit(benchmark::kMillisecond);

// From spawning `molehop --bench-frames 1` to its line saying the first frame was presented.
void BM_StartToFirstFrame(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY (scripts/bench-desktop starts Xvfb)");
        return;
    }
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const char* argv[] = {MOLEHOP_DESKTOP_BINARY, "--bench-frames", "1", "--mute", nullptr};
        pid_t pid = 0;
        auto start = std::chrono::steady_clock::now();
        int spawned =
            posix_spawn(&pid, MOLEHOP_DESKTOP_BINARY, &actions, nullptr, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        std::string seen;
        char buffer[256];
        while (spawned == 0 && seen.find("first frame") == std::string::npos) {
            ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            seen.append(buffer, static_cast<std::size_t>(n));
        }
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        close(out[0]);
        if (spawned == 0) waitpid(pid, nullptr, 0);
        if (seen.find("first frame") == std::string::npos) {
            state.SkipWithError("molehop did not present a frame");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
