#pragma once
#include <cstdio>
#include <mutex>
#include <string>

#include "engine/core/LogSink.h"

namespace Engine {

// Every line to a file, with its severity, flushed as it is written (a crash loses none). The file is
// started afresh when the sink opens it.
class FileSink final : public LogSink {
public:
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;

    bool opened() const { return file_ != nullptr; }
    void Write(LogType type, std::string_view message) override;

private:
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
};

}  // namespace Engine
