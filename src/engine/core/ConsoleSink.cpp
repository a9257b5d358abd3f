/*
 * Prints log lines to the console, bare for Log and prefixed with the severity for the rest.
 */
#include "engine/core/ConsoleSink.h"

#include <cstdio>

#include "engine/core/LogSink.h"
#include "engine/core/LogType.h"

namespace Engine {

void ConsoleSink::Write(LogType type, std::string_view message) {
    // Assert and Exception still pass, as Error does.
    if (errorsOnly_ && (type == LogType::Log || type == LogType::Warning)) return;
    std::FILE* out = type == LogType::Log ? stdout : stderr;
    if (type == LogType::Log) {
        // The precision bounds the read, since a string_view need not end in a null.
        std::fprintf(out, "%.*s\n", static_cast<int>(message.size()), message.data());
    } else {
        auto label = ToString(type);
        std::fprintf(out, "%.*s: %.*s\n", static_cast<int>(label.size()), label.data(),
                     static_cast<int>(message.size()), message.data());
    }
    std::fflush(out);
}

}  // namespace Engine
