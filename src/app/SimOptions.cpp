/*
 * Turns a command line, or a web address's query rewritten as one, into the fields of SimOptions
 * and decides whether the program goes on. Both ways meet in Read, which binds the shared options
 * and the host's, parses, then runs the checks that need several values or the disk. No result
 * means go on; a Stop is printed by Parse but handed back by ReadQuery. The checks can create the
 * data folder and the event log, and they empty the trace file.
 */
#include "app/SimOptions.h"

#include <unistd.h>
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

// Fifteen significant digits keep large limits readable: 4294967295 stays whole, where plain %g
// would give 4.29497e+09.
std::string Plain(double number) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", number);
    return text;
}

}  // namespace

CLI::Validator SimOptions::Between(double low, double high) {
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            double value = 0.0;
            // Written as a negated "inside" test so that NaN, which fails both comparisons, is
            // refused too. Both ends are allowed: Between(1, 10000) takes 1 and 10000 but not 0.5.
            if (!CLI::detail::lexical_cast(text, value) || !(value >= low && value <= high))
                return "expected a number from " + Plain(low) + " to " + Plain(high) + ", got '" + text + "'";
            return {};
        },
        "NUMBER");
}

namespace {

// Parsing writes through references into `o`, so `o` must outlive the parser. An option not given
// leaves its field's default: song stays -1 although --song takes nothing below 0.
void AddOptions(CLI::App& app, SimOptions& o) {
    app.add_option("--scene", o.scene, "scene to start, by build index or name")->capture_default_str();
    app.add_option("--data", o.data, "persistent data folder (default $XDG_DATA_HOME/molehop)");
    app.add_option("--events-log", o.eventsLog,
                   "analytics event log, JSON lines (default DATA/events.jsonl)");
    app.add_option("--ads", o.ads,
                   "how the ad network answers: every ad fills, none fills, every show fails, or silence")
        ->check(CLI::IsMember({"fill", "nofill", "fail", "silent"}))
        ->capture_default_str();
    app.add_option("--ads-rewarded", o.adsRewarded, "how rewarded videos answer, when not as --ads says")
        ->check(CLI::IsMember({"fill", "nofill", "fail", "silent"}));
    app.add_option("--ads-script", o.adsScript,
                   "each ad request's answer in turn, one a line ('rewarded skip 2', 'interstitial nofill'); "
                   "past the script, ads answer as --ads says");
    app.add_option("--remote-config-script", o.remoteConfigScript,
                   "how Firebase answers: 'dependencies available|unavailable|pending', "
                   "'fetch values|cancelled|faulted|throttled|failed|pending|silent', 'source FILE'");
    app.add_option("--song", o.song, "catalogue index of the song to play")
        ->check(SimOptions::Between(0, 1e6));
    app.add_flag("--autoplay", o.autoplay,
                 "a bot plays rounds of the play scene (scene 2 unless --scene names another) through the "
                 "pointer, as a person would");
    app.add_option("--rounds", o.rounds, "rounds to play with --autoplay")
        ->check(SimOptions::Between(1, 1e7))
        ->capture_default_str();
    app.add_option("--seed", o.seed, "seed of the game's random numbers (lanes, hazards)")
        ->check(SimOptions::Between(0, 4294967295.0));
    app.add_option("--trace", o.trace, "write what happens in each round here, one JSON object a line");
    app.add_option("--fps", o.fps, "frames per second of game time (default: what the game asks for)")
        ->check(SimOptions::Between(1, 10000));
    app.add_option(
        "--input", o.input,
        "scripted input: lines 'at SECONDS tap BUTTON-NAME' or 'at SECONDS press|drag|release X Y'");
    app.add_flag("--verbose", o.verbose,
                 "the game's log on the console too (it always goes to molehop.log in the data folder)");
    app.add_option("--import", o.importFile,
                   "import this music file as a song of yours (as a file dropped on the window does), print "
                   "its 'song INDEX \"NAME\" UNLOCK-TYPE' line and stop");
}

// Checks that need more than the option's own text; the message names the option.
std::optional<std::string> Validate(const SimOptions& o) {
    if (o.autoplay && !o.input.empty())
        return std::string("--input and --autoplay both drive the pointer: give one");
    if (!o.data.empty()) {
        std::error_code error;
        // The error goes unread because the test below judges the outcome; making files in a
        // folder takes both write and search permission. This runs before the log checks, so a log
        // may lie in a folder made here.
        std::filesystem::create_directories(o.data, error);
        if (!std::filesystem::is_directory(o.data) || ::access(o.data.c_str(), W_OK | X_OK) != 0)
            return "--data " + o.data + ": not a folder that can be written";
    }
    // Append mode keeps earlier events while proving the path can be written.
    if (!o.eventsLog.empty() && !std::ofstream(o.eventsLog, std::ios::app))
        return "--events-log " + o.eventsLog + ": cannot write there";
    // Truncating discards an earlier run's trace, even if the host's check then stops the program.
    if (!o.trace.empty() && !std::ofstream(o.trace, std::ios::trunc))
        return "--trace " + o.trace + ": cannot write there";
    return std::nullopt;
}

}  // namespace

std::optional<SimOptions::Stop> SimOptions::Read(int argc, char** argv, const HostCommandLine& host) {
    CLI::App app(host.description, host.program);
    AddOptions(app, *this);
    if (host.addOptions) host.addOptions(app);
    try {
        // CLI11 reports --help by exception too. CallForHelp is a kind of ParseError, so it must
        // be caught first, or help would end with exit code 2.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return Stop{0, ""};
    } catch (const CLI::ParseError& e) {
        return Stop{2, e.what()};
    }
    // The bot plays rounds: without a scene named, the play scene's.
    if (autoplay && app.count("--scene") == 0) scene = "2";
    auto problem = Validate(*this);
    if (!problem && host.check) problem = host.check();
    if (problem) return Stop{2, *problem};
    return std::nullopt;
}

namespace {

// A query's text as it was meant: '+' is a space, "%XX" a byte; a '%' without two hex digits is kept.
std::string Unescape(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        unsigned byte = 0;
        const char* digits = text.data() + i + 1;
        // Both digits must be used up: "%2B" becomes '+', while "%4G" and a '%' too near the end
        // are copied as they stand.
        if (text[i] == '%' && i + 2 < text.size() &&
            std::from_chars(digits, digits + 2, byte, 16).ptr == digits + 2) {
            plain += static_cast<char>(byte);
            i += 2;
        } else {
            plain += text[i] == '+' ? ' ' : text[i];
        }
    }
    return plain;
}

}  // namespace

std::vector<std::string> SimOptions::ArgumentsOfQuery(std::string_view query) {
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    std::vector<std::string> arguments;
    while (!query.empty()) {
        // Splitting comes before decoding, so an escaped separator stays in its value:
        // "input=a%26b" gives "--input=a&b". Empty pairs, as in "a=1&&b=2", are skipped.
        std::size_t end = query.find('&');
        std::string_view pair = query.substr(0, end);
        query = end == std::string_view::npos ? std::string_view{} : query.substr(end + 1);
        if (pair.empty()) continue;
        std::size_t equals = pair.find('=');
        std::string argument = "--" + Unescape(pair.substr(0, equals));
        // Only the first '=' divides name from value. Keeping both in one argument lets a value
        // start with '-' without being taken for an option.
        if (equals != std::string_view::npos) argument += "=" + Unescape(pair.substr(equals + 1));
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

std::optional<SimOptions::Stop> SimOptions::ReadQuery(std::string_view query, const HostCommandLine& host) {
    std::vector<std::string> arguments = ArgumentsOfQuery(query);
    // The parser takes the first argument for the program's name. It is inserted before the
    // pointers below are taken, and `arguments` must then stay unchanged until Read returns.
    arguments.insert(arguments.begin(), host.program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    return Read(static_cast<int>(argv.size()), argv.data(), host);
}

std::optional<int> SimOptions::Parse(int argc, char** argv, const HostCommandLine& host) {
    auto stop = Read(argc, argv, host);
    if (!stop) return std::nullopt;
    // After --help the message is empty, so only exit code 0 is passed on.
    if (!stop->message.empty()) std::fprintf(stderr, "%s: %s\n", host.program.c_str(), stop->message.c_str());
    return stop->exitCode;
}
