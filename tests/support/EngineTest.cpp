/*
 * Gives each test its own runtime, log capture and temporary folder, and steps the runtime by
 * frame count or until a condition holds. The log sink is in place before the runtime is created
 * and goes after it, so lines from both ends of its life are captured.
 */
#include "support/EngineTest.h"

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include <unistd.h>

namespace Testing {

TempFolder::TempFolder() {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    std::random_device rd;
    // The process id separates test processes running in parallel, the counter separates folders
    // within one process.
    path_ = base / ("molehop-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                    std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code is used because a destructor must not throw when the folder
    // cannot be removed.
    std::filesystem::remove_all(path_, ignored);
}

EngineTest::EngineTest() : log_(std::make_shared<Engine::CaptureSink>()) {
    Engine::Debug::AddSink(log_);
    runtime_ = std::make_unique<Engine::Runtime>(DefaultOptions());
}

EngineTest::~EngineTest() {
    // Does nothing if TearDown has already released the runtime.
    runtime_.reset();
    Engine::Debug::RemoveSink(log_);
}

void EngineTest::TearDown() {
    runtime_.reset();
}

Engine::RuntimeOptions EngineTest::DefaultOptions() const {
    Engine::RuntimeOptions options;
    options.persistentDataPath = data_.str();
    options.seed = 12345;
    return options;
}

void EngineTest::RestartRuntime(Engine::RuntimeOptions options) {
    // Destroys the old runtime first; the assignment alone would build the new one while the old
    // one still exists.
    runtime_.reset();
    runtime_ = std::make_unique<Engine::Runtime>(std::move(options));
}

void EngineTest::StepFrames(int frames, double dt) {
    for (int i = 0; i < frames; ++i) runtime_->Step(dt);
}

double EngineTest::RealTimeUntil(const std::function<bool()>& done, double limit) {
    double start = runtime_->realtimeSinceStartup();
    runtime_->RunUntil(done, limit);
    return runtime_->realtimeSinceStartup() - start;
}

bool EngineTest::StepUntil(const std::function<bool()>& done, double seconds, int pauseMs) {
    // Measured in wall time, because worker threads do not follow the runtime's manual clock.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        runtime_->Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    }
    return true;
}

}  // namespace Testing
