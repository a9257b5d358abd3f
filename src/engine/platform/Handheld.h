#pragma once
#include <cstddef>
#include <vector>

namespace Engine {

// The phone's vibration motor. The desktop has none: every request is recorded for the current
// runtime, so tests and the desktop host can see them.
class Handheld {
public:
    static constexpr int kDefaultVibrationMilliseconds = 400;
    // How many of the latest durations are kept.
    static constexpr std::size_t kKept = 256;

    static void Vibrate(int milliseconds = kDefaultVibrationMilliseconds);
    // Durations of the latest vibrations asked for (at most kKept), oldest first.
    static std::vector<int> vibrations();
    // How many were asked for since the runtime started.
    static int vibrationCount();
};

}  // namespace Engine
