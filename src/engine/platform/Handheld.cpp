/*
 * Records vibration requests in a log held by the current runtime; the two getters read that same
 * log, and the list is returned as a copy.
 */
#include "engine/platform/Handheld.h"

#include "engine/core/Runtime.h"

namespace Engine {

namespace {

struct VibrationLog {
    std::vector<int> durations;
};

VibrationLog& Log() {
    return Runtime::Current().Service<VibrationLog>();
}

}  // namespace

void Handheld::Vibrate(int milliseconds) {
    Log().durations.push_back(milliseconds);
}

std::vector<int> Handheld::vibrations() {
    return Log().durations;
}

int Handheld::vibrationCount() {
    return static_cast<int>(Log().durations.size());
}

}  // namespace Engine
