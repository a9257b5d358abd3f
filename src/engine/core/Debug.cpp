/*
 * Hands each log line to a process-wide list of sinks, which starts with one console sink. The
 * severity helpers and the caught-exception logger all end in Write. One mutex covers both
 * delivery and changes to the list, so lines from several threads reach the sinks one at a time.
 */
#include "engine/core/Debug.h"

#include <mutex>
#include <vector>

#include "engine/core/ConsoleSink.h"
#include "engine/core/LogSink.h"
#include "engine/core/LogType.h"

namespace Engine {

namespace {

struct SinkList {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<ConsoleSink>()};
};

// Built on first use, so static initialisers elsewhere can already log.
SinkList& Sinks() {
    static SinkList list;
    return list;
}

}  // namespace

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}
void Debug::LogException(const std::exception& e) {
    Write(LogType::Exception, e.what());
}

void Debug::Write(LogType type, std::string_view message) {
    auto& list = Sinks();
    std::lock_guard lock(list.mutex);
    // The lock is held while sinks run and is not recursive: a sink must not call back into Debug.
    for (auto& sink : list.sinks) sink->Write(type, message);
}

void Debug::AddSink(std::shared_ptr<LogSink> sink) {
    auto& list = Sinks();
    std::lock_guard lock(list.mutex);
    list.sinks.push_back(std::move(sink));
}

void Debug::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    auto& list = Sinks();
    std::lock_guard lock(list.mutex);
    std::erase(list.sinks, sink);
}

// The new sinks go in front in their given order, ahead of those from AddSink, even when no
// console sink was there.
void Debug::ReplaceConsole(std::vector<std::shared_ptr<LogSink>> sinks) {
    auto& list = Sinks();
    std::lock_guard lock(list.mutex);
    std::erase_if(list.sinks, [](const auto& sink) { return dynamic_cast<ConsoleSink*>(sink.get()); });
    list.sinks.insert(list.sinks.begin(), sinks.begin(), sinks.end());
}

void Debug::ResetSinks() {
    auto& list = Sinks();
    std::lock_guard lock(list.mutex);
    list.sinks.clear();
    list.sinks.push_back(std::make_shared<ConsoleSink>());
}

void LogCaughtException(const char* what) {
    try {
        // Rethrows the exception being handled to recover its type; with none in flight this ends
        // the program.
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogError(std::string(what) + " threw something that is not an exception");
    }
}

}  // namespace Engine
