#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"

namespace Testing {

// A fresh temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// Base fixture of engine-driven tests: a fresh runtime on a manual clock with a fresh persistent
// folder, a seeded random generator, and a capture sink on the engine log.
class EngineTest : public ::testing::Test {
protected:
    EngineTest();
    ~EngineTest() override;
    // The runtime goes here, before the derived fixture's members, which its teardown may still call.
    void TearDown() override;

    Engine::Runtime& runtime() { return *runtime_; }
    Engine::CaptureSink& log() { return *log_; }
    // Replaces the runtime by a fresh one with these options (the persistent folder stays).
    void RestartRuntime(Engine::RuntimeOptions options);
    Engine::RuntimeOptions DefaultOptions() const;
    // Steps `frames` frames of `dt` seconds.
    void StepFrames(int frames, double dt = 1.0 / 60.0);
    // Steps frames of the default length until `done` holds or `limit` seconds of the runtime's real
    // time have passed; the runtime's real time that took.
    double RealTimeUntil(const std::function<bool()>& done, double limit = 10.0);
    // Steps frames, each followed by a real pause of `pauseMs` so that worker threads and servers can
    // answer between frames as they would in a running game, until `done` holds; false when it still
    // does not after `seconds` of wall time.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10.0, int pauseMs = 1);

    TempFolder data_;

private:
    std::shared_ptr<Engine::CaptureSink> log_;
    std::unique_ptr<Engine::Runtime> runtime_;
};

}  // namespace Testing
