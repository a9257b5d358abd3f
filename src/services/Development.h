#pragma once
#include <atomic>
#include <string_view>

#include "engine/core/Debug.h"

// The development log: lines written only while the global switch is on (on at start).
class Development {
public:
    // Atomic: Firebase's worker threads write development lines too.
    static std::atomic<bool> isActiveLog;

    static void SetActiveLog(bool isActive) { isActiveLog = isActive; }
    // Warning and log go out as a warning and an information line; assert is dropped; error,
    // exception and anything else go out as an error.
    static void Log(std::string_view s, Engine::LogType type);
};
