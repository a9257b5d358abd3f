#pragma once
#include <string>

namespace Testing {

// What a program run from a test printed and how it ended.
struct ProgramRun {
    int status;          // the exit code; -1 when it did not exit normally
    std::string output;  // standard output and error
};

// Runs a command line (the arguments are the test's own, quoted) and collects what it prints.
ProgramRun Execute(const std::string& command);

// `text` in single quotes for a command line (the test's own paths, which hold no quote).
std::string Quoted(const std::string& text);

}  // namespace Testing
