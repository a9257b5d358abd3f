/*
 * Bounds what a caller takes from an event log: the path is checked first, then lines are pulled
 * one at a time and each is parsed, with a discarded value in place of a parse exception.
 */
#include "EventLogInput.h"

#include "engine/platform/File.h"
#include "engine/platform/JsonUtility.h"

std::string EventLogInput::Check(const std::string& path) {
    if (auto error = Engine::File::CheckReadable(path, kMaxBytes)) return error.message();
    return "";
}

bool EventLogInput::ReadLine(std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    for (;;) {
        int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            // A last line without a newline is still returned; the call after it finds nothing and
            // reports the end.
            if (line.empty()) in.setstate(std::ios::eofbit);
            return !line.empty();
        }
        if (c == '\n') return true;
        if (line.size() <= kMaxLineBytes) line += static_cast<char>(c);
    }
}

nlohmann::json EventLogInput::Parse(std::string_view line) {
    try {
        return Engine::JsonUtility::Parse(line);
    } catch (const Engine::JsonException&) {
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}
