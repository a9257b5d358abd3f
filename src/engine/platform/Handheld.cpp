/*
 * Records vibration requests in a log that belongs to the current Runtime and hands out copies of
 * it.
 */
#include "engine/platform/Handheld.h"

#include <deque>

#include "engine/core/Runtime.h"

namespace Engine {

namespace {

struct VibrationLog {
    std::deque<int> durations;
    int count = 0;
};

VibrationLog& Log() {
    return Runtime::Current().Service<VibrationLog>();
}

}  // namespace

void Handheld::Vibrate(int milliseconds) {
    VibrationLog& log = Log();
    // The oldest duration makes room for the new one: after 300 requests 256 durations remain,
    // while `count` is 300.
    if (log.durations.size() == Handheld::kKept) log.durations.pop_front();
    log.durations.push_back(milliseconds);
    ++log.count;
}

std::vector<int> Handheld::vibrations() {
    const VibrationLog& log = Log();
    return {log.durations.begin(), log.durations.end()};
}

int Handheld::vibrationCount() {
    return Log().count;
}

}  // namespace Engine
