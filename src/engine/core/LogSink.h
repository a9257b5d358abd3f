#pragma once
#include <string_view>

#include "engine/core/LogType.h"

namespace Engine {

// Receives every engine log line. Write may be called from any thread.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogType type, std::string_view message) = 0;
};

}  // namespace Engine
