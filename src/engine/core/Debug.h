#pragma once
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LogSink.h"
#include "engine/core/LogType.h"

namespace Engine {

// The engine log: always written, to every attached sink.
class Debug {
public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& e);
    static void Write(LogType type, std::string_view message);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    // Leaves only the console sink (the start-up state).
    static void ResetSinks();
    // Replaces the console sink by these (a host routes its log to a file).
    static void ReplaceConsole(std::vector<std::shared_ptr<LogSink>> sinks);
};

// Logs the exception being handled; called only from inside a catch block. `what` names the callback
// in the line logged for a throw that is not an exception.
void LogCaughtException(const char* what);

// Runs a game callback so that it never takes the frame down: a throw is logged and the caller goes on.
// The handler is one call, so that the wrapper stays small enough to be inlined where it runs often.
template <class F>
void SafeCall(F&& callback, const char* what = "A callback") {
    try {
        callback();
    } catch (...) {
        LogCaughtException(what);
    }
}

}  // namespace Engine
