/*
 * Filters development lines by one global switch and passes the rest to the engine log at a
 * matching level.
 */
#include "services/Development.h"

#include "engine/core/Runtime.h"

std::atomic<bool> Development::isActiveLog = true;

namespace {

// Each runtime starts with the switch on, as a fresh process does.
const bool kResetRegistered = [] {
    // The lambda runs while statics are initialised, purely to register the reset; the constant
    // only gives it a place to run.
    Engine::Runtime::RegisterStaticReset([] { Development::isActiveLog = true; });
    return true;
}();

}  // namespace

void Development::Log(std::string_view s, Engine::LogType type) {
    if (!isActiveLog) return;
    switch (type) {
        case Engine::LogType::Warning:
            Engine::Debug::LogWarning(s);
            break;
        case Engine::LogType::Log:
            Engine::Debug::Log(s);
            break;
        case Engine::LogType::Assert:
            break;
        default:
            Engine::Debug::LogError(s);
            break;
    }
}
