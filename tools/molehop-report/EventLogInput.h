#pragma once
#include <istream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// Reading an event log, which comes from outside: a regular file of bounded size, lines of bounded
// length, JSON of bounded depth.
struct EventLogInput {
    static constexpr std::size_t kMaxBytes = std::size_t{1} << 30;
    // The longest record line; the game writes a few hundred bytes a record.
    static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

    // Why the file at `path` is not an event log to read ("" when it is): missing, not a regular file,
    // or larger than kMaxBytes.
    static std::string Check(const std::string& path);
    // The next line without its end; a line longer than kMaxLineBytes is cut there (the rest is passed
    // over), so that it reads as no record. False at the end.
    static bool ReadLine(std::istream& in, std::string& line);
    // The line's JSON value, discarded when it is not JSON or nests too deep.
    static nlohmann::json Parse(std::string_view line);
};
