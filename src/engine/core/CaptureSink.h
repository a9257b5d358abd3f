#pragma once
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/LogSink.h"

namespace Engine {

// Keeps every line in memory, for tests.
class CaptureSink final : public LogSink {
public:
    struct Entry {
        LogType type;
        std::string message;
    };

    void Write(LogType type, std::string_view message) override;
    std::vector<Entry> entries() const;
    // Lines that contain `text`, optionally of one type only.
    int Count(std::string_view text, const LogType* type = nullptr) const;
    int Count(std::string_view text, LogType type) const { return Count(text, &type); }
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace Engine
