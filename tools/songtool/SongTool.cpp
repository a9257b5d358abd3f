/*
 * Turns a command line into one operation on song content files: printing their notes, encrypting
 * or decrypting them, or building one from a text note list. Run offers the arguments to
 * LevelCommand and MusicCommands first; otherwise Parse splits them, and Notes, Crypt or Build
 * checks them with Expect before opening any file. The content key is shared state: CryptoHelper
 * is passed no key, so UseKey has to run before it. Failures travel up as exceptions to Run, which
 * prints them and returns 2.
 */
#include "SongTool.h"

#include "LevelCommand.h"

#include <any>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "MusicCommands.h"
#include "content/BinaryContentWriter.h"
#include "content/ContentKey.h"
#include "content/ContentNoteGenerator.h"
#include "content/CryptoHelper.h"
#include "content/GlobalKey.h"
#include "engine/platform/File.h"
#include "services/Development.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Quorvale::Data::Difficulty;
using Quorvale::Data::NoteData;

// Printed exactly as it stands, so its spacing is output. The options, difficulty names and
// defaults are repeated in Parse, ParseDifficulty and Build and have to change together.
constexpr const char* kUsage = R"(usage:
  songtool notes FILE --difficulty NAME [--key KEYFILE | --plain]
      Prints the notes of a content file at one difficulty, one per line:
      noteOrder stringIndex timeAppear duration nodeID type (times in seconds).
      FILE is decrypted with the key file, or read as decrypted content with --plain.
      NAME: SuperEasy, Easy, Normal, Advanced or SuperHard.
  songtool encrypt IN OUT --key KEYFILE
  songtool decrypt IN OUT --key KEYFILE
      Encrypts or decrypts a whole content file.
  songtool build LIST OUT [--key KEYFILE | --plain] [--ticks N] [--tempo MICROSECONDS]
      Writes a content file from a note list, encrypted unless --plain. LIST holds one note per line,
      "tick length pitch [velocity [channel]]" in ticks; a line "track [NAME]" starts a new track and
      "#" starts a comment. Defaults: 480 ticks per quarter note, 500000 microseconds per quarter note.
  songtool --help
Without --key or --plain the key file named by MOLEHOP_CONTENT_KEY is used.
A key file is {"passphrase": "<22 ASCII characters>", "salt": "<16 hexadecimal digits>"}.
)";

// Wrong arguments: reported with a pointer to --help.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A failure's message, then ": " and its cause's message for each nested cause.
std::string Describe(const std::exception& error) {
    // Recurses through the nested causes: "a" caused by "b" caused by "c" gives "a: b: c".
    // rethrow_if_nested does nothing for an exception without a cause, which ends the recursion.
    std::string text = error.what();
    try {
        std::rethrow_if_nested(error);
    } catch (const std::exception& cause) {
        text += ": " + Describe(cause);
    } catch (...) {
    }
    return text;
}

// positional[0] is the command itself and its file arguments follow. Option names keep their
// leading dashes.
struct Arguments {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;  // "--plain" maps to ""
};

Arguments Parse(std::span<const std::string> args) {
    // The flag tells whether the option takes the next argument as its value.
    static const std::map<std::string, bool> known{
        {"--difficulty", true}, {"--key", true}, {"--plain", false}, {"--ticks", true}, {"--tempo", true}};
    Arguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Only two leading dashes make an option: "-" and "-x" count as positional, while a bare
        // "--" goes on to the lookup and is refused as unknown.
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            parsed.positional.push_back(arg);
            continue;
        }
        auto found = known.find(arg);
        if (found == known.end()) throw UsageError("unknown option " + arg);
        if (parsed.options.count(arg)) throw UsageError("option " + arg + " given twice");
        if (found->second) {
            if (i + 1 >= args.size()) throw UsageError("option " + arg + " needs a value");
            // Takes the next argument whatever it looks like and steps past it, so "--key --plain"
            // names a key file called "--plain".
            parsed.options[arg] = args[++i];
        } else {
            parsed.options[arg] = "";
        }
    }
    return parsed;
}

// `positional` leaves out the command, hence the + 1: "encrypt a b" holds three positionals and is
// checked with 2. There must be at least the command, which Run makes sure of.
void Expect(const Arguments& args, std::size_t positional, std::initializer_list<const char*> allowed) {
    if (args.positional.size() != positional + 1)
        throw UsageError(args.positional[0] + " takes " + std::to_string(positional) + " file argument(s)");
    for (const auto& [name, value] : args.options) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || name == a;
        if (!ok) throw UsageError(args.positional[0] + " does not take " + name);
    }
}

// Null when the option was not given. --plain carries no value, so callers test it for presence
// only.
std::optional<std::string> Option(const Arguments& args, const std::string& name) {
    auto found = args.options.find(name);
    if (found == args.options.end()) return std::nullopt;
    return found->second;
}

Bytes ReadFile(const std::string& path) {
    Bytes bytes;
    if (auto error = Engine::File::ReadAllBytes(path, bytes, Engine::FileLimits::kCatalogue))
        throw std::runtime_error("cannot read " + path + ": " + error.message());
    return bytes;
}

void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One check covers the open as well: a stream that failed to open stays failed through write.
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Sets the content key from --key (or MOLEHOP_CONTENT_KEY); false with --plain.
bool UseKey(const Arguments& args, bool plainAllowed) {
    auto key = Option(args, "--key");
    bool plain = Option(args, "--plain").has_value();
    if (key && plain) throw UsageError("give --key or --plain, not both");
    // Returns before the environment is looked at, so --plain works even while MOLEHOP_CONTENT_KEY
    // is set.
    if (plain) return false;
    if (!key) {
        // The fallback when neither option is given. A variable set to nothing counts as unset,
        // and the message offers --plain only where the command accepts it.
        const char* env = std::getenv("MOLEHOP_CONTENT_KEY");
        if (!env || !*env)
            throw UsageError(plainAllowed
                                 ? "no key: give --key KEYFILE or --plain, or set MOLEHOP_CONTENT_KEY"
                                 : "no key: give --key KEYFILE, or set MOLEHOP_CONTENT_KEY");
        key = env;
    }
    Quorvale::Content::GlobalKey::SetContentKey(Quorvale::Content::ContentKey::Load(*key));
    return true;
}

// Matches the exact spelling, capitals included: "easy" is refused.
Difficulty ParseDifficulty(const std::string& name) {
    static const std::map<std::string, Difficulty> names{{"SuperEasy", Difficulty::SuperEasy},
                                                         {"Easy", Difficulty::Easy},
                                                         {"Normal", Difficulty::Normal},
                                                         {"Advanced", Difficulty::Advanced},
                                                         {"SuperHard", Difficulty::SuperHard}};
    auto found = names.find(name);
    if (found == names.end()) throw UsageError("unknown difficulty " + name);
    return found->second;
}

void PrintNotes(const std::vector<NoteData>& notes, std::ostream& out) {
    char line[128];
    for (const NoteData& note : notes) {
        // A line looks like "0 2 1.500000 0.250000 7 Single". snprintf cuts a longer line at the
        // buffer's size instead of writing past it.
        std::snprintf(line, sizeof line, "%d %d %.6f %.6f %d %s\n", note.noteOrder, note.stringIndex,
                      static_cast<double>(note.timeAppear), static_cast<double>(note.duration), note.nodeID,
                      note.type == Quorvale::Data::NoteDataType::Multi ? "Multi" : "Single");
        out << line;
    }
}

void Notes(const Arguments& args, std::ostream& out) {
    Expect(args, 1, {"--difficulty", "--key", "--plain"});
    auto name = Option(args, "--difficulty");
    if (!name) throw UsageError("notes needs --difficulty NAME");
    Difficulty difficulty = ParseDifficulty(*name);
    bool encrypted = UseKey(args, true);

    Bytes bytes = ReadFile(args.positional[1]);
    // An empty file is empty content, whether or not it is called encrypted.
    if (encrypted && !bytes.empty()) bytes = Quorvale::Content::CryptoHelper::DeCryptContentFile(bytes);
    // The generator reports failure through a callback, so the message is kept here and thrown
    // once the call returns. This relies on both callbacks running before GenerateNotes returns,
    // as they capture locals by reference.
    std::optional<std::string> error;
    Quorvale::Data::ContentNoteGenerator().GenerateNotes(
        std::any(std::move(bytes)), difficulty, nullptr,
        [&](const std::vector<NoteData>& notes) { PrintNotes(notes, out); },
        [&](const std::string& message) { error = message; });
    if (error) throw std::runtime_error(*error);
}

void Crypt(const Arguments& args, bool encrypt) {
    Expect(args, 2, {"--key"});
    // The result can be ignored: Expect has already refused --plain, so this either sets a key or
    // throws.
    UseKey(args, false);
    Bytes bytes = ReadFile(args.positional[1]);
    // The converted bytes are complete before WriteFile opens the output, so IN and OUT may be the
    // same file, and a conversion that throws leaves OUT as it was.
    WriteFile(args.positional[2], encrypt ? Quorvale::Content::CryptoHelper::EnCryptContentFile(bytes)
                                          : Quorvale::Content::CryptoHelper::DeCryptContentFile(bytes));
}

// Parses a whole number from 0 to `max`; `what` names the value in the error message.
unsigned long Number(const std::string& text, const char* what, unsigned long max) {
    std::size_t used = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(text, &used);
    } catch (const std::exception&) {
        // With no digits or a number too large for stoul, zero differs from the length of any text
        // that isn't empty, so the check below refuses it.
        used = 0;
    }
    // stoul stops at the first character it cannot use, so "12x" gives used = 2 against a size of
    // 3 and is refused. It also accepts a minus sign and wraps the value round, hence the separate
    // test.
    if (used != text.size() || text.empty() || text[0] == '-' || value > max)
        throw std::runtime_error(std::string("bad ") + what + " \"" + text + "\"");
    return value;
}

// Note lists: "track [NAME]" lines start tracks, other lines are "tick length pitch [velocity [channel]]".
Bytes BuildContent(const std::string& listPath, std::uint16_t ticks, std::uint32_t tempo) {
    using Writer = Quorvale::Synth::BinaryContent::BinaryContentWriter;
    std::ifstream in(listPath);
    if (!in) throw std::runtime_error("cannot read " + listPath);
    // Tracks in the order of the list; notes go to the last one.
    std::vector<std::pair<std::string, std::vector<Writer::Note>>> tracks;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Without a "#", find gives npos and substr keeps the whole line. The cut comes first, so
        // a track name cannot contain "#".
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string first;
        // Blank and comment-only lines are skipped but still counted, so error messages give the
        // real line number.
        if (!(words >> first)) continue;
        if (first == "track") {
            std::string name;
            // Skips the blanks after "track" and takes the rest of the line, so a name may contain
            // spaces; "track" alone leaves it empty.
            std::getline(words >> std::ws, name);
            tracks.emplace_back(name, std::vector<Writer::Note>{});
            continue;
        }
        std::vector<std::string> fields{first};
        for (std::string word; words >> word;) fields.push_back(word);
        std::string where = listPath + ":" + std::to_string(number) + ": ";
        if (fields.size() < 3 || fields.size() > 5)
            throw std::runtime_error(where + "expected \"tick length pitch [velocity [channel]]\"");
        Writer::Note note;
        try {
            // Each limit fits the type it is cast to, so no cast loses digits. Number's message
            // gets the place in front, as in: list.txt:3: bad pitch "200".
            note.tick = static_cast<std::uint32_t>(Number(fields[0], "tick", 0x0FFFFFFF));
            note.length = static_cast<std::uint32_t>(Number(fields[1], "length", 0x0FFFFFFF));
            note.pitch = static_cast<std::uint8_t>(Number(fields[2], "pitch", 127));
            // An omitted velocity or channel keeps the value a new Writer::Note starts with.
            if (fields.size() > 3)
                note.velocity = static_cast<std::uint8_t>(Number(fields[3], "velocity", 127));
            if (fields.size() > 4) note.channel = static_cast<std::uint8_t>(Number(fields[4], "channel", 15));
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(where + e.what());
        }
        // Notes before any "track" line go to an unnamed track, made only when needed, so a list
        // that starts with "track" gets no extra one.
        if (tracks.empty()) tracks.emplace_back("", std::vector<Writer::Note>{});
        tracks.back().second.push_back(note);
    }
    Writer writer(ticks, tempo);
    for (const auto& [name, notes] : tracks) writer.AddTrack(notes, name);
    return writer.Bytes();
}

void Build(const Arguments& args) {
    Expect(args, 2, {"--key", "--plain", "--ticks", "--tempo"});
    // The defaults are text so that they pass through the same parsing as a given value.
    auto ticks =
        static_cast<std::uint16_t>(Number(Option(args, "--ticks").value_or("480"), "--ticks", 0x7FFF));
    auto tempo =
        static_cast<std::uint32_t>(Number(Option(args, "--tempo").value_or("500000"), "--tempo", 0xFFFFFF));
    // Number lets 0 through, which is valid for a tick or a channel but not here.
    if (ticks == 0 || tempo == 0) throw std::runtime_error("--ticks and --tempo must be above 0");
    bool encrypted = UseKey(args, true);
    // The whole list is parsed before the output is opened, so a bad line leaves an existing OUT
    // untouched.
    Bytes content = BuildContent(args.positional[1], ticks, tempo);
    WriteFile(args.positional[2],
              encrypted ? Quorvale::Content::CryptoHelper::EnCryptContentFile(content) : content);
}

}  // namespace

int SongTool::Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    // The tool reports its failures itself; the library's log lines stay out of its output.
    Development::SetActiveLog(false);
    // These commands get the raw arguments before Parse sees them, so their options need not be in
    // its table, and their status is returned unchanged.
    if (!args.empty() && LevelCommand::Handles(args[0])) return LevelCommand::Run(args, out, err);
    if (!args.empty() && MusicCommands::Handles(args[0])) return MusicCommands::Run(args, out, err);
    try {
        // Searched for before parsing, since Parse would refuse --help as unknown. It wins
        // anywhere on the line: "build --help" prints the usage and builds nothing.
        for (const std::string& arg : args) {
            if (arg == "--help" || arg == "-h") {
                out << kUsage << MusicCommands::Usage() << LevelCommand::Usage();
                return 0;
            }
        }
        Arguments parsed = Parse(args);
        if (parsed.positional.empty()) throw UsageError("no command");
        const std::string& command = parsed.positional[0];
        if (command == "notes") {
            Notes(parsed, out);
        } else if (command == "encrypt" || command == "decrypt") {
            Crypt(parsed, command == "encrypt");
        } else if (command == "build") {
            Build(parsed);
        } else {
            throw UsageError("unknown command " + command);
        }
        return 0;
    } catch (const UsageError& e) {
        // UsageError derives from std::exception, so its handler has to come first or the hint
        // would never be printed.
        err << "error: " << e.what() << " (songtool --help for usage)\n";
    } catch (const std::exception& e) {
        err << "error: " << Describe(e) << "\n";
    }
    // Reached only after one of the handlers above has reported a failure.
    return 2;
}
