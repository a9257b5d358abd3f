#include "app/SimOptions.h"

#include <unistd.h>
#include <cstdio>

#include <filesystem>
#include <fstream>

#include <CLI/CLI.hpp>

namespace {

std::string Plain(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", number);
    return text;
}

// A number between `low` and `high`, with a message that says so in words.
CLI::Validator Between(double low, double high) {
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            double value = 0.0;
            if (!CLI::detail::lexical_cast(text, value) || !(value >= low && value <= high))
                return "expected a number from " + Plain(low) + " to " + Plain(high) + ", got '" + text + "'";
            return {};
        },
        "NUMBER");
}

void AddOptions(CLI::App& app, SimOptions& o) {
    app.add_option("--scene", o.scene, "scene to start, by build index or name")->capture_default_str();
    app.add_option("--seconds", o.seconds, "game time to run, in seconds")
        ->check(Between(0.0, 1e6))
        ->capture_default_str();
    app.add_option("--data", o.data, "persistent data folder (default $XDG_DATA_HOME/molehop)");
    app.add_option("--events-log", o.eventsLog,
                   "analytics event log, JSON lines (default DATA/events.jsonl)");
}

// Checks that need more than the option's own text; the message names the option.
std::optional<std::string> Validate(const SimOptions& o) {
    if (!o.data.empty()) {
        std::error_code error;
        std::filesystem::create_directories(o.data, error);
        if (!std::filesystem::is_directory(o.data) || ::access(o.data.c_str(), W_OK | X_OK) != 0)
            return "--data " + o.data + ": not a folder that can be written";
    }
    if (!o.eventsLog.empty() && !std::ofstream(o.eventsLog, std::ios::app))
        return "--events-log " + o.eventsLog + ": cannot write there";
    return std::nullopt;
}

}  // namespace

std::optional<int> SimOptions::Parse(int argc, char** argv) {
    CLI::App app("molehop-sim: the whole game on a manual clock, with no window and no sound", "molehop-sim");
    AddOptions(app, *this);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "molehop-sim: %s\n", e.what());
        return 2;
    }
    if (auto problem = Validate(*this)) {
        std::fprintf(stderr, "molehop-sim: %s\n", problem->c_str());
        return 2;
    }
    return std::nullopt;
}
