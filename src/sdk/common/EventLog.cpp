/*
 * Appends analytics records as lines to one file per runtime, opened on the first append that can
 * name it. The path, the handle and the failure flag change together under one mutex, which
 * OpenLocked expects its caller to hold.
 */
#include "sdk/common/EventLog.h"

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace Sdk {

EventLog::~EventLog() {
    if (file_) std::fclose(file_);
}

namespace {

// One log per runtime.
struct EventLogHolder {
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
};

}  // namespace

std::shared_ptr<EventLog> EventLog::Current() {
    return Engine::Runtime::Current().Service<EventLogHolder>().log;
}

void EventLog::SetPath(std::string path) {
    std::lock_guard lock(mutex_);
    if (file_) std::fclose(file_);
    file_ = nullptr;
    // Clearing the flag gives the new path its own attempt after an earlier one could not be
    // opened.
    failed_ = false;
    path_ = std::move(path);
}

std::string EventLog::path() const {
    std::lock_guard lock(mutex_);
    return path_;
}

void EventLog::OpenLocked() {
    if (file_ || failed_) return;
    if (path_.empty()) {
        // The record is dropped without setting failed_, so a later append from the main thread
        // can still open the file.
        if (!Engine::Runtime::Current().IsMainThread()) return;  // the folder is the main thread's to ask
        path_ =
            (std::filesystem::path(Engine::Application::persistentDataPath()) / kDefaultFileName).string();
    }
    file_ = std::fopen(path_.c_str(), "a");
    if (!file_) {
        // One line, then the log stays off for this run rather than failing every event.
        failed_ = true;
        Engine::Debug::LogWarning("Event log: cannot write " + path_ + "; analytics events are not recorded");
    }
}

void EventLog::Append(nlohmann::ordered_json record) {
    if (Engine::Runtime::Current().IsMainThread()) record["t"] = Engine::Runtime::Current().gameTime();
    // Invalid UTF-8 is replaced, where the default handler would throw. Formatting before the lock
    // keeps other threads waiting only for the file work.
    std::string line = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    OpenLocked();
    if (!file_) return;
    std::fprintf(file_, "%s\n", line.c_str());
    std::fflush(file_);
}

}  // namespace Sdk
