#pragma once
#include <string>

#include "engine/core/LogType.h"
#include "services/Development.h"

namespace Quorvale::Utils::AdsLog {

// A line of the development log, written while the global switch is on.
inline void Log(const std::string& line) {
    Development::Log(line, Engine::LogType::Log);
}

// How the ad modules write a flag in their log lines.
inline std::string Text(bool value) {
    return value ? "True" : "False";
}

}  // namespace Quorvale::Utils::AdsLog
