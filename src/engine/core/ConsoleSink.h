#pragma once
#include "engine/core/LogSink.h"

namespace Engine {

// Standard output for information, standard error for warnings and errors; `errorsOnly` leaves the
// information and the warnings out (a host whose log goes to a file, and standard output to what it is
// asked to print).
class ConsoleSink final : public LogSink {
public:
    explicit ConsoleSink(bool errorsOnly = false) : errorsOnly_(errorsOnly) {}
    void Write(LogType type, std::string_view message) override;

private:
    bool errorsOnly_;
};

}  // namespace Engine
