/*
 * Maps each log severity to the label that sinks print.
 */
#include "engine/core/LogType.h"

namespace Engine {

std::string_view ToString(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    // Reached only by a value outside the enumerators, such as a cast 7.
    return "Log";
}

}  // namespace Engine
