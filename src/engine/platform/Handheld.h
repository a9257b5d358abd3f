#pragma once
#include <vector>

namespace Engine {

// The phone's vibration motor. The desktop has none: every request is recorded for the current
// runtime, so tests and the desktop host can see them.
class Handheld {
public:
    static constexpr int kDefaultVibrationMilliseconds = 400;

    static void Vibrate(int milliseconds = kDefaultVibrationMilliseconds);
    // Durations of the vibrations asked for since the runtime started, oldest first.
    static std::vector<int> vibrations();
    static int vibrationCount();
};

}  // namespace Engine
