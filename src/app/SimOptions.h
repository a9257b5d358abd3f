#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The headless simulator's command line. A new option is a field here and one line in AddOptions.
struct SimOptions {
    std::string scene = "0";   // build index or name
    double seconds = 1.0;      // game time to run
    std::string data;          // persistent data folder; empty: the default one
    std::string eventsLog;     // the analytics event log; empty: events.jsonl in the data folder
    std::string ads = "fill";  // how the ad network answers: fill, nofill, fail or silent
    std::string adsRewarded;   // the rewarded videos only, when they answer otherwise than --ads
    bool adsDemo = false;      // ask for a rewarded video a few seconds after start and print the outcome
    int song = -1;             // catalogue index of the song to play; -1: the stored choice
    bool autoplay = false;     // the bot plays the rounds
    int rounds = 1;            // rounds to play with --autoplay
    std::optional<std::uint32_t> seed;  // seed of the game's random numbers
    std::string trace;                  // JSON lines of what happens in each round
    double fps = 0.0;                   // frames per second of game time; 0: the rate the game asks for
    std::string input;                  // scripted taps and drags (ScriptedInput)
    bool listSongs = false;             // print the catalogue and stop

    // Reads the command line. Returns the exit code when the program should stop at once: 0 after
    // --help, 2 after a bad option (with one line on standard error).
    std::optional<int> Parse(int argc, char** argv);
};
