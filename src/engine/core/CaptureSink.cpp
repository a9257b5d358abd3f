/*
 * Stores log lines under one mutex, so that lines may be written and read from different threads.
 */
#include "engine/core/CaptureSink.h"

#include <algorithm>

namespace Engine {

void CaptureSink::Write(LogType type, std::string_view message) {
    std::lock_guard lock(mutex_);
    entries_.push_back({type, std::string(message)});
}

// Returns a copy, which later writes do not touch.
std::vector<CaptureSink::Entry> CaptureSink::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

int CaptureSink::Count(std::string_view text, const LogType* type) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        // A null type matches every type, and an empty text every message.
        return (!type || e.type == *type) && e.message.find(text) != std::string::npos;
    }));
}

void CaptureSink::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace Engine
