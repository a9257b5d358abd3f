#pragma once
#include <iosfwd>
#include <span>
#include <string>

// songtool: song content files from the command line (notes, encryption, building content from a
// note list). Run returns the exit status: 0 on success, 2 on any failure, reported as one line
// "error: <message>" on `err`.
class SongTool {
public:
    static int Run(std::span<const std::string> args, std::ostream& out, std::ostream& err);
};
