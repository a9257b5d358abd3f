#pragma once
#include <optional>
#include <string>

// The headless simulator's command line. A new option is a field here and one line in AddOptions.
struct SimOptions {
    std::string scene = "0";  // build index or name
    double seconds = 1.0;     // game time to run
    std::string data;         // persistent data folder; empty: the default one
    std::string eventsLog;    // the analytics event log; empty: events.jsonl in the data folder

    // Reads the command line. Returns the exit code when the program should stop at once: 0 after
    // --help, 2 after a bad option (with one line on standard error).
    std::optional<int> Parse(int argc, char** argv);
};
