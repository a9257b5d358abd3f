#pragma once
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/PlayedRoundTrace.h"
#include "app/ScriptedInput.h"
#include "app/SimOptions.h"

struct AutoplayRound;
class AutoPlayer;
struct DataSong;

namespace Engine {
class LogSink;
class Runtime;
}  // namespace Engine

// What every host does with the driving options (SimOptions), so that the simulator and the window
// mean the same by them. Messages are one line, naming the option, for the host to print after its name.

// While it lives, the game's log goes to molehop.log in the persistent data folder, and to the console
// only its errors (all of it with --verbose): standard output is left to what the host is
// asked to print. Made once the runtime has its data folder.
class LogRoute {
public:
    explicit LogRoute(const SimOptions& options);
    ~LogRoute();
    LogRoute(const LogRoute&) = delete;
    LogRoute& operator=(const LogRoute&) = delete;

private:
    std::vector<std::shared_ptr<Engine::LogSink>> sinks_;
};

// A scene of the command line: a build index when it is all digits, else a name.
bool HasSceneNamed(const Engine::Runtime& runtime, const std::string& scene);
void LoadSceneNamed(Engine::Runtime& runtime, const std::string& scene);

// Applies --song, --events-log, --ads, --ads-rewarded, --ads-script and --remote-config-script to a
// runtime whose scenes are registered, and checks --scene; why not, if they cannot be applied.
std::optional<std::string> ApplyDrivingOptions(Engine::Runtime& runtime, const SimOptions& options);

// What drives and records the rounds a player plays: the script of --input and, without --autoplay,
// the trace of --trace (the bot's rounds trace themselves).
struct PlayedRounds {
    std::optional<ScriptedInput> script;
    std::unique_ptr<PlayedRoundTrace> trace;
};
// Them, or why one cannot be opened.
std::variant<PlayedRounds, std::string> OpenPlayedRounds(const SimOptions& options);

// The rounds of --autoplay, a frame at a time (for a host that returns to its event loop between
// frames): one summary line each on standard output (after the round's trace records, when --trace is
// given); messages go to standard error.
class AutoplayRounds {
public:
    AutoplayRounds(Engine::Runtime& runtime, const SimOptions& options, std::string program);
    ~AutoplayRounds();
    AutoplayRounds(const AutoplayRounds&) = delete;
    AutoplayRounds& operator=(const AutoplayRounds&) = delete;

    // Starts the first round; false (with exitCode() 2) when it cannot.
    bool Begin();
    // Around each frame of the host; AfterFrame is false once every round is played.
    void BeforeFrame();
    bool AfterFrame();
    int exitCode() const { return exitCode_; }

private:
    Engine::Runtime& runtime_;
    const SimOptions& options_;
    std::string program_;
    std::FILE* trace_ = nullptr;
    std::unique_ptr<AutoPlayer> bot_;
    std::unique_ptr<AutoplayRound> round_;
    int played_ = 0;
    int exitCode_ = 0;
};

// The catalogue's line of a song: `song INDEX "NAME" UNLOCK-TYPE`.
std::string SongLine(const DataSong& data, std::size_t index);

// --import: imports the file as the window imports a dropped one (songtool's importer), then prints the
// new song's SongLine on standard output. Returns the exit code; a failure's message goes to standard
// error after `program`'s name.
int ImportMusicFile(const SimOptions& options, const std::string& program);

// Plays the rounds of --autoplay to their end. `frame` runs one frame of the host and is false once the
// host stops; empty: the runtime's own step at --fps. Returns the exit code.
int PlayAutoplayRounds(Engine::Runtime& runtime, const SimOptions& options, const std::string& program,
                       std::function<bool()> frame = {}, std::function<void()> afterFrame = {});
