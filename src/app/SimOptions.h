#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CLI {
class App;
class Validator;
}  // namespace CLI

// The options that drive the game, the same in every host (the simulator, the window). A new option is
// a field here and one line in AddOptions; a host adds its own options through HostCommandLine.
struct SimOptions {
    std::string scene = "0";            // build index or name
    std::string data;                   // persistent data folder; empty: the default one
    std::string eventsLog;              // the analytics event log; empty: events.jsonl in the data folder
    std::string ads = "fill";           // how the ad network answers: fill, nofill, fail or silent
    std::string adsRewarded;            // the rewarded videos only, when they answer otherwise than --ads
    std::string adsScript;              // each ad request's answer, before --ads (IronSourceScript)
    std::string remoteConfigScript;     // Firebase's dependency check and fetch (RemoteConfigScript)
    int song = -1;                      // catalogue index of the song to play; -1: the stored choice
    bool autoplay = false;              // the bot plays the rounds
    int rounds = 1;                     // rounds to play with --autoplay
    std::optional<std::uint32_t> seed;  // seed of the game's random numbers
    std::string trace;                  // JSON lines of what happens in each round
    double fps = 0.0;                   // frames per second of game time; 0: the rate the game asks for
    std::string input;                  // scripted taps and drags (ScriptedInput)
    bool verbose = false;               // the game's log on the console too (it always goes to its file)
    std::string importFile;             // a music file to import as a song of the player's, then stop

    // What a host adds to the shared command line.
    struct HostCommandLine {
        std::string program;      // the name in messages and the help
        std::string description;  // the help's first line
        std::function<void(CLI::App&)> addOptions;
        // Checks of the host's own options after parsing; the message names the option.
        std::function<std::optional<std::string>()> check;
    };
    // Why parsing stopped: the exit code (0 after --help, printed already) and, for 2, one line.
    struct Stop {
        int exitCode = 0;
        std::string message;
    };

    // Reads the command line, printing nothing but the help.
    std::optional<Stop> Read(int argc, char** argv, const HostCommandLine& host);
    // The same options from a web address's query (`?autoplay=1&song=0&seed=1`): each `name=value` is
    // `--name=value` (a flag takes 1 or 0, true or false, or no value), percent-escapes decoded.
    std::optional<Stop> ReadQuery(std::string_view query, const HostCommandLine& host);
    static std::vector<std::string> ArgumentsOfQuery(std::string_view query);
    // Reads it and prints a stop's message on standard error, after the program's name; the exit code
    // when the program should stop at once.
    std::optional<int> Parse(int argc, char** argv, const HostCommandLine& host);

    // A number from `low` to `high`, with a message that says so in words (for a host's own options).
    static CLI::Validator Between(double low, double high);
};
