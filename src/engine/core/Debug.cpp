#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdio>

namespace Engine {

namespace {

struct SinkList {
    std::mutex mutex;
    std::vector<std::shared_ptr<LogSink>> sinks{std::make_shared<ConsoleSink>()};
};

SinkList& Sinks() {
    static SinkList list;
    return list;
}

}  // namespace

std::string_view ToString(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

void ConsoleSink::Write(LogType type, std::string_view message) {
    std::FILE* out = type == LogType::Log ? stdout : stderr;
    if (type == LogType::Log) {
        std::fprintf(out, "%.*s\n", static_cast<int>(message.size()), message.data());
    } else {
        auto label = ToString(type);
        std::fprintf(out, "%.*s: %.*s\n", static_cast<int>(label.size()), label.data(),
                     static_cast<int>(message.size()), message.data());
    }
    std::fflush(out);
}

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::Write(LogType type, std::string_view message) {
    if (!file_) return;
    auto label = ToString(type);
    std::fprintf(file_, "%.*s: %.*s\n", static_cast<int>(label.size()), label.data(),
                 static_cast<int>(message.size()), message.data());
    std::fflush(file_);
}

void CaptureSink::Write(LogType type, std::string_view message) {
    std::lock_guard lock(mutex_);
    entries_.push_back({type, std::string(message)});
}

std::vector<CaptureSink::Entry> CaptureSink::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

int CaptureSink::Count(std::string_view text, const LogType* type) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return (!type || e.type == *type) && e.message.find(text) != std::string::npos;
    }));
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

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

void Debug::ResetSinks() {
    auto& list = Sinks();
    std::lock_guard lock(list.mutex);
    list.sinks.clear();
    list.sinks.push_back(std::make_shared<ConsoleSink>());
}

}  // namespace Engine
