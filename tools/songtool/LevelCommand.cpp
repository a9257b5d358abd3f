/*
 * Runs the two level commands over a beat file and a type file. Run looks for a help flag, Parse
 * turns the arguments into a LevelArguments, and Level or Check then reads both files through the
 * game's own LevelFileParser. Level lets a MapManager build the map inside an engine runtime and
 * prints the lists it recorded, while Check works on the parsed lists alone and counts findings.
 * Errors travel as exceptions up to Run, which turns them into a message and exit status 2.
 */
#include "LevelCommand.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "app/PlaySceneValues.h"
#include "engine/Engine.h"
#include "engine/platform/File.h"
#include "gameplay/LevelFileParser.h"
#include "gameplay/MapManager.h"

namespace {

constexpr const char* kUsage =
    R"(  songtool level BEATFILE TYPEFILE [--speed S] [--create-x X] [--start N] [--seed N]
      Prints the level's timeline as the game builds it: one "platform INDEX indexTime lane x y z isMove"
      line per platform, then one "beat INDEX pos type" line per beat. The lanes are drawn from the
      engine's random generator seeded with --seed (default 0). Defaults are the play scene's values.
  songtool check BEATFILE TYPEFILE
      Reports what makes the level unplayable or malformed, one "beat INDEX: ..." line each.
      Exit status 0 when clean, 1 with findings, 2 when a file cannot be read.
)";

// The play scene runs at 60 frames a second: a shorter hop cannot be judged.
constexpr float kFrameTime = 1.0f / 60.0f;

// A type of its own lets Run add the hint about --help to mistakes in the arguments only.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LevelArguments {
    std::string beatFile;
    std::string typeFile;
    float speed = PlaySceneValues::kGameSpeed;
    float createX = PlaySceneValues::kCreateX;
    int start = PlaySceneValues::kNumStartPlatform;
    std::uint32_t seed = 0;
};

// The whole text must be consumed: "12x" stops at the x and is refused, as are an empty text, a
// leading '+' and, for the unsigned seed, a minus sign.
template <class T>
T Number(const std::string& option, const std::string& text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw UsageError("bad value \"" + text + "\" for " + option);
    // from_chars reads "inf" and "nan" as floats, and neither would be caught by the test for a
    // speed of 0 or less in Parse.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) throw UsageError("bad value \"" + text + "\" for " + option);
    return value;
}

LevelArguments Parse(std::span<const std::string> args, bool withOptions) {
    LevelArguments parsed;
    std::vector<std::string> files;
    // args[0] is the command's name, so files and options start at 1.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            files.push_back(arg);
            continue;
        }
        if (!withOptions) throw UsageError(args[0] + " does not take " + arg);
        if (i + 1 >= args.size()) throw UsageError("option " + arg + " needs a value");
        // The next argument is taken whatever it looks like, so "--create-x -2.5" works; advancing
        // i keeps it from being counted as a file.
        const std::string& value = args[++i];
        if (arg == "--speed")
            parsed.speed = Number<float>(arg, value);
        else if (arg == "--create-x")
            parsed.createX = Number<float>(arg, value);
        else if (arg == "--start")
            parsed.start = Number<int>(arg, value);
        else if (arg == "--seed")
            parsed.seed = Number<std::uint32_t>(arg, value);
        else
            throw UsageError("unknown option " + arg);
    }
    if (files.size() != 2) throw UsageError(args[0] + " takes BEATFILE and TYPEFILE");
    if (parsed.speed <= 0.0f) throw UsageError("--speed must be above 0");
    if (parsed.start < 1) throw UsageError("--start must be at least 1");
    // Options may stand before, between or after the files; only the order of the two bare
    // arguments matters.
    parsed.beatFile = files[0];
    parsed.typeFile = files[1];
    return parsed;
}

std::string ReadText(const std::string& path) {
    std::vector<std::uint8_t> bytes;
    if (auto error = Engine::File::ReadAllBytes(path, bytes, Engine::FileLimits::kLevel))
        throw std::runtime_error("cannot read " + path + ": " + error.message());
    return std::string(bytes.begin(), bytes.end());
}

// The shortest text that reads back as the same float.
std::string Text(float value) {
    // The shortest form of any float fits in 32 characters, so "?" is a mere fallback.
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : "?";
}

void Level(const LevelArguments& args, std::ostream& out) {
    std::string beats = ReadText(args.beatFile);
    std::string types = ReadText(args.typeFile);
    Engine::RuntimeOptions options;
    // The seed must be in the options before the runtime is constructed from them.
    options.seed = args.seed;
    Engine::Runtime runtime(options);
    runtime.RegisterScene(0, "Level", [] {});
    runtime.LoadSceneNow(0);
    auto& map = Engine::GameObject::Create("MapManager").AddComponent<MapManager>();
    // Settings and both lists are filled before RecordPlatforms runs, since the loops below print
    // what it leaves in the map.
    map._createX = args.createX;
    map._numStartPlatform = args.start;
    map._gameSpeed = args.speed;
    LevelFileParser::AppendBeatTimes(beats, map._listTime);
    LevelFileParser::AppendPlatformTypes(types, map._listPlatformType);
    map.RecordPlatforms();
    for (std::size_t i = 0; i < map._listMoleInfo.size(); ++i) {
        const MoleInfo& mole = map._listMoleInfo[i];
        out << "platform " << i << ' ' << mole.IndexTime << ' ' << mole.IndexLand << ' '
            << Text(mole.Position.x) << ' ' << Text(mole.Position.y) << ' ' << Text(mole.Position.z) << ' '
            << (mole.isMove ? 1 : 0) << '\n';
    }
    for (std::size_t i = 0; i < map._listPosAllPlatform.size(); ++i) {
        const PosAllPlatform& beat = map._listPosAllPlatform[i];
        out << "beat " << i << ' ' << Text(beat.posObject) << ' ' << beat.typeObject << '\n';
    }
}

int Check(const LevelArguments& args, std::ostream& out) {
    std::vector<float> times;
    std::vector<int> codes;
    LevelFileParser::AppendBeatTimes(ReadText(args.beatFile), times);
    LevelFileParser::AppendPlatformTypes(ReadText(args.typeFile), codes);
    int findings = 0;
    auto report = [&](std::size_t index, const std::string& what) {
        out << "beat " << index << ": " << what << '\n';
        ++findings;
    };
    // Each beat is compared with the one before it, so a single beat has nothing to report. Times
    // 1.0, 0.5 and 0.51 give two findings: beat 1 comes too early, and beat 2 follows after about
    // 0.01 s, less than the 0.0167 s of a frame.
    for (std::size_t i = 1; i < times.size(); ++i) {
        float gap = times[i] - times[i - 1];
        std::string previous = " (beat " + std::to_string(i - 1) + " is at " + Text(times[i - 1]) + " s)";
        if (gap < 0.0f)
            report(i, "time " + Text(times[i]) + " s comes before the previous beat" + previous);
        else if (gap == 0.0f)
            report(i, "at the same time as the previous beat, a hop of zero length" + previous);
        else if (gap < kFrameTime)
            report(i,
                   "only " + Text(gap) + " s after the previous beat, under one frame (1/60 s)" + previous);
    }
    // A difference in length is one finding, placed at the first index without a partner: 5 times
    // and 3 codes are reported at beat 3.
    if (codes.size() < times.size())
        report(codes.size(), "no type code: the type file has " + std::to_string(codes.size()) +
                                 " codes for " + std::to_string(times.size()) + " beats");
    else if (codes.size() > times.size())
        report(times.size(), "type code without a beat: the type file has " + std::to_string(codes.size()) +
                                 " codes for " + std::to_string(times.size()) + " beats");
    bool platform = false;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // A platform code counts only if it has a beat: with 2 times and the codes 0, 0, 1 the
        // level still has no platform.
        platform = platform || (codes[i] == 1 && i < times.size());
        if (codes[i] != 0 && codes[i] != 1)
            report(i, "type code " + std::to_string(codes[i]) + " is neither 0 (star) nor 1 (platform)");
    }
    // This finding belongs to no beat, so it bypasses report and must raise the count itself. With
    // both lists empty it is the only finding.
    if (!platform) {
        out << "level: no platform at all (no beat has type code 1)\n";
        ++findings;
    }
    if (findings == 0) {
        out << "ok: " << times.size() << " beats\n";
        return 0;
    }
    out << findings << (findings == 1 ? " finding\n" : " findings\n");
    return 1;
}

}  // namespace

std::string LevelCommand::Usage() {
    return kUsage;
}

// args must start with a command that LevelCommand::Handles accepts: args[0] is read without a
// test for an empty span, and whatever is not "level" runs as check.
int LevelCommand::Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    try {
        // Help is sought among all arguments before any parsing, so it is printed even next to a
        // wrong option.
        for (const std::string& arg : args) {
            if (arg == "--help" || arg == "-h") {
                out << "usage:\n" << kUsage;
                return 0;
            }
        }
        bool level = args[0] == "level";
        LevelArguments parsed = Parse(args, level);
        if (!level) return Check(parsed, out);
        Level(parsed, out);
        // Handlers are tried in order, so UsageError has to come before its base std::exception or
        // the hint would be lost.
        return 0;
    } catch (const UsageError& e) {
        err << "error: " << e.what() << " (songtool " << args[0] << " --help for usage)\n";
    } catch (const std::exception& e) {
        err << "error: " << e.what() << "\n";
    }
    return 2;
}
