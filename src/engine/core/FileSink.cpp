/*
 * Writes labelled log lines to a file held open for the sink's lifetime, one thread at a time.
 */
#include "engine/core/FileSink.h"

#include "engine/core/LogSink.h"
#include "engine/core/LogType.h"

namespace Engine {

FileSink::FileSink(const std::string& path) : file_(std::fopen(path.c_str(), "w")) {}

FileSink::~FileSink() {
    if (file_) std::fclose(file_);
}

void FileSink::Write(LogType type, std::string_view message) {
    std::lock_guard lock(mutex_);
    // After a failed open each line is dropped silently; opened() tells the host.
    if (!file_) return;
    auto label = ToString(type);
    std::fprintf(file_, "%.*s: %.*s\n", static_cast<int>(label.size()), label.data(),
                 static_cast<int>(message.size()), message.data());
    std::fflush(file_);
}

}  // namespace Engine
