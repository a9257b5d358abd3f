#pragma once
#include <chrono>

namespace Engine {

// The source of real time for a runtime, in seconds from an arbitrary start.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

// Real time, for the desktop host.
class RealClock final : public Clock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Time that moves only when told to: tests, simulations, the headless host.
class ManualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0.0;
};

}  // namespace Engine
