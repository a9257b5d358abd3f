#pragma once
#include "engine/core/LogSink.h"

namespace Engine {

// Standard output for information, standard error for warnings and errors.
class ConsoleSink final : public LogSink {
public:
    void Write(LogType type, std::string_view message) override;
};

}  // namespace Engine
