#pragma once
#include <string_view>

namespace Engine {

// Severity of an engine log line, most severe first.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

std::string_view ToString(LogType type);

}  // namespace Engine
