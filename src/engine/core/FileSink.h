/*
 * Declares a log sink that owns its C file handle from construction to destruction.
 */
#pragma once
#include <cstdio>
#include <string>

#include "engine/core/LogSink.h"

namespace Engine {

// Appends "<type>: <message>" lines to a file.
class FileSink final : public LogSink {
public:
    // A file that can't be opened doesn't throw: isOpen is then false and Write does nothing.
    explicit FileSink(const std::string& path);
    ~FileSink() override;
    // Not copyable, since two copies would close the same handle.
    FileSink(const FileSink&) = delete;
    FileSink& operator=(const FileSink&) = delete;
    void Write(LogType type, std::string_view message) override;
    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
};

}  // namespace Engine
