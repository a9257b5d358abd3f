// The desktop host: the mixer's cost for 16 playing sources; the time from starting the game to its
// first presented frame and its peak memory, each beside a bare SDL2 + OpenGL window's (these need a
// display; skipped without one).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "mixer/Mixer.h"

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
    Mixing::Mixer mixer(kRate);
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

// A program started with its standard output on a pipe, or thrown away.
struct Child {
    pid_t pid = 0;
    int out = -1;
    std::chrono::steady_clock::time_point start;
    std::string seen;

    explicit Child(std::vector<const char*> argv, bool readOutput = true) {
        int pipes[2];
        if (pipe(pipes) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (readOutput)
            posix_spawn_file_actions_adddup2(&actions, pipes[1], STDOUT_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, pipes[0]);
        argv.push_back(nullptr);
        start = std::chrono::steady_clock::now();
        if (posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv.data()), environ) != 0)
            pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(pipes[1]);
        out = pipes[0];
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (out >= 0) close(out);
        if (pid > 0) Reap();
    }

    // Milliseconds from the start to the output holding `text`; negative when it never came.
    double MillisecondsUntil(const std::string& text) {
        char buffer[256];
        while (pid > 0 && seen.find(text) == std::string::npos) {
            ssize_t n = read(out, buffer, sizeof buffer);
            if (n <= 0) return -1.0;
            seen.append(buffer, static_cast<std::size_t>(n));
        }
        if (pid <= 0) return -1.0;
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    // Waits for the end; the peak resident set in kB (0 when it did not end well or by a signal).
    long Reap() {
        rusage usage{};
        int status = 0;
        const pid_t ended = wait4(pid, &status, 0, &usage);
        pid = 0;
        if (ended <= 0 || (WIFEXITED(status) && WEXITSTATUS(status) != 0)) return 0;
        return usage.ru_maxrss;
    }
    // Asks it to close as a window manager would; killed if it has not within 10 s. Its peak in kB
    // (0 when it had to be killed or did not end well).
    long Close() {
        kill(pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            rusage usage{};
            int status = 0;
            if (wait4(pid, &status, WNOHANG, &usage) == pid) {
                pid = 0;
                return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(pid, SIGKILL);
        Reap();
        return 0;
    }
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

bool NeedsDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no DISPLAY (scripts/bench-desktop starts Xvfb)");
    return false;
}

// From spawning `molehop --bench-frames 1` to its line saying the first frame was presented, each time
// paired with the floor: the bare window, started just after, to its first presented frame.
void BM_StartToFirstFrame(benchmark::State& state) {
    if (!NeedsDisplay(state)) return;
    std::vector<double> game, bare;
    for (auto _ : state) {
        Child molehop({MOLEHOP_DESKTOP_BINARY, "--bench-frames", "1", "--mute"});
        const double ms = molehop.MillisecondsUntil("first frame");
        molehop.Reap();
        Child floor({MOLEHOP_BARE_WINDOW_BINARY});
        const double floorMs = floor.MillisecondsUntil("first frame");
        floor.Reap();
        if (ms < 0 || floorMs < 0) {
            state.SkipWithError(ms < 0 ? "molehop did not present a frame"
                                       : "the bare window presented nothing");
            return;
        }
        game.push_back(ms);
        bare.push_back(floorMs);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["median_ms"] = Median(game);
    state.counters["floor_median_ms"] = Median(bare);
    state.counters["x_floor"] = Median(game) / Median(bare);
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Peak resident memory over 20 s: the game's window autoplaying a round (on its real clock) beside the
// floor, the bare window presenting for as long. Both are stopped as a window manager would close them.
void BM_PeakMemory(benchmark::State& state) {
    if (!NeedsDisplay(state)) return;
    char data[] = "/tmp/molehop-bench-memory-XXXXXX";
    if (!mkdtemp(data)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    long game = 0, bare = 0;
    for (auto _ : state) {
        for (bool isGame : {true, false}) {
            Child child =
                isGame
                    ? Child({MOLEHOP_DESKTOP_BINARY, "--scene", "2", "--autoplay", "--mute", "--data", data})
                    : Child({MOLEHOP_BARE_WINDOW_BINARY, "--frames", "1000000"});
            child.MillisecondsUntil(isGame ? "molehop" : "first frame");
            std::this_thread::sleep_for(std::chrono::seconds(20));
            (isGame ? game : bare) = child.Close();
        }
    }
    std::filesystem::remove_all(data);
    if (game == 0 || bare == 0) {
        state.SkipWithError("a window did not close when asked");
        return;
    }
    state.counters["peak_mb"] = static_cast<double>(game) / 1024.0;
    state.counters["floor_peak_mb"] = static_cast<double>(bare) / 1024.0;
    state.counters["x_floor"] = static_cast<double>(game) / static_cast<double>(bare);
}
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
