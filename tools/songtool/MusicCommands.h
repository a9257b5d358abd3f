#pragma once
#include <iosfwd>
#include <span>
#include <string>

// songtool's music commands: compose, chart, render and import. Run returns the exit status like
// SongTool::Run: 0 on success, 2 on a failure reported as one line "error: <message>" on `err`.
class MusicCommands {
public:
    static bool Handles(const std::string& command);
    static int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err);
    static std::string Usage();
};
