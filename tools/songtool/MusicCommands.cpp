/*
 * Runs songtool's music subcommands: it turns a command line into calls to the composer, charter,
 * renderer, beat trackers and importer, and prints a short result. Run picks a handler by the
 * first argument and gives it a fresh CLI::App plus the remaining arguments. The handler binds its
 * options to local variables, parses, does the work and returns 0. Handlers let exceptions escape,
 * and Run alone turns these into an error line and exit status 2. The handlers share no state, so
 * their order in the code does not matter.
 */
#include "MusicCommands.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <ostream>

#include "AubioTracker.h"
#include "BeatBench.h"
#include "BeatEval.h"
#include "BeatTracker.h"
#include "Charter.h"
#include "Composer.h"
#include "Etudes.h"
#include "SongImporter.h"
#include "SongRenderer.h"
#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AudioDecoder.h"
#include "engine/platform/File.h"

namespace {

// Printed as it stands by both Usage and --help, in place of the help CLI11 could generate.
// Nothing ties it to the add_option calls below, so an option added or changed there has to be
// edited here by hand too.
constexpr const char* kUsage =
    R"(  songtool compose --seed N --bpm B --bars K [--key KEY] [--style NAME] [--title TEXT] OUT.mid
          [--no-drums] [--bpm-end B] [--ritardando BARS] [--silence SECONDS] [--quiet-intro BARS]
      Composes a song (drums, bass, chords, lead; intro, verses, choruses, a break, an outro) as a
      standard MIDI file; the same options give the same file. KEY: a tonic (C, F#, Bb) with m for
      minor (Am). NAME: pop, rock, dance, funk, latin, chiptune or ballad (default: chosen by the seed),
      or a short piece for hard cases of beat tracking: waltz (3/4), jig (6/8), offbeat, swing or
      chorale (no drums). The other options make it harder to follow: no drums, a tempo moving evenly
      to --bpm-end, the last bars slowing down, silence before the music, a quiet intro.
  songtool beats MIDI
      Prints the beats of a MIDI file from its tempo map and time signature, one time in seconds a line
      (every quarter note; every dotted quarter in 6/8), from its first note to its last.
  songtool beats-eval AUDIO BEATS [--aubio]
      Tracks the beats of AUDIO (with aubio's tracker with --aubio) and scores them against the beats
      in the file BEATS (one time a line): F-measure within 70 ms, CMLt and AMLt, the first 5 s left out.
  songtool beat-bench LIST... [--folder DIR] [--rate HZ]
      Composes, renders (at HZ, default 44100) and tracks every piece of each evaluation set LIST
      (songs/beat-eval/tuning.txt and held-out.txt) with our tracker and aubio's, and prints both
      scores side by side, set by set. DIR (default: a folder in the temporary one) keeps the pieces
      and their renders.
  songtool chart MIDI [--track NAME] [--difficulty easy|normal|hard] OUT-BASE
      Writes the level OUT-BASE_beat.txt and OUT-BASE_type.txt: platforms on the beat notes of the
      track (default: "Lead", else the busiest melodic track) and on the kick where it rests, stars on
      the quicker notes between them; the level starts sparser and gets denser. Without --difficulty,
      writes the Normal level so and the Easy and Hard ones as OUT-BASE_beat_easy.txt,
      OUT-BASE_type_easy.txt, OUT-BASE_beat_hard.txt and OUT-BASE_type_hard.txt.
  songtool render MIDI OUT [--soundfont SF2] [--loudness LUFS] [--cache DIR]
      Renders the MIDI with FluidSynth (default soundfont: the General MIDI one of fluid-soundfont-gm),
      at a common loudness (default -16 LUFS), as Ogg Vorbis, FLAC or WAV by OUT's extension (.ogg,
      .flac, .wav); with --cache, reuses an earlier render kept in DIR.
  songtool import AUDIO --name NAME [--data DIR]
      Adds your own music (Ogg, FLAC, WAV, MP3) to the game: tracks its beats, writes its Easy, Normal
      and Hard levels and copies them with the music into DIR/usersongs/ with an entry in DIR/usersongs/catalogue.json. DIR defaults to the game's
      persistent data folder.
)";

// CLI11 writes parsed values straight into the bound variables, so an option that is not given
// leaves its member at the default of ComposeOptions or Shaping. The variables must therefore be
// declared before parse and outlive it.
int Compose(CLI::App& app, std::span<const std::string> args, std::ostream& out) {
    ComposeOptions options;
    std::string path;
    app.add_option("--seed", options.seed)->required();
    app.add_option("--bpm", options.bpm)->required();
    app.add_option("--bars", options.bars)->required();
    app.add_option("--key", options.key);
    app.add_option("--style", options.style);
    app.add_option("--title", options.title);
    Shaping shaping;
    bool noDrums = false;
    app.add_flag("--no-drums", noDrums);
    app.add_option("--bpm-end", shaping.bpmEnd);
    // Zero passes this check; a negative number makes parse throw, so no file is composed or
    // written.
    app.add_option("--ritardando", shaping.ritardando)->check(CLI::NonNegativeNumber);
    app.add_option("--silence", shaping.silence);
    app.add_option("--quiet-intro", shaping.quietIntro)->check(CLI::NonNegativeNumber);
    app.add_option("OUT", path)->required();
    // CLI11's vector overload of parse takes the arguments last first, hence the reverse
    // iterators: "--seed 1 OUT.mid" is passed as "OUT.mid", "1", "--seed". Passing them in normal
    // order would pair options with the wrong values. The other handlers do the same.
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    shaping.drums = !noDrums;
    // The style name alone decides which composer works: names Etudes has go there, the rest go to
    // Composer. Both give a MidiFile, so shaping and saving are shared.
    MidiFile file = Etudes::Has(options.style) ? Etudes::Compose(options) : Composer::Compose(options);
    // Shaping comes before Save and before Length is read, so the printed seconds are those of the
    // file as saved.
    Shape(file, shaping);
    file.Save(path);
    char line[160];
    std::snprintf(line, sizeof line, "%s: %d bars at %d BPM, %.1f s\n", path.c_str(), options.bars,
                  options.bpm, file.Length());
    out << line;
    return 0;
}

int Chart(CLI::App& app, std::span<const std::string> args, std::ostream& out) {
    Charter::Options options;
    std::string midi, base, difficulty;
    app.add_option("--track", options.track);
    app.add_option("--difficulty", difficulty);
    app.add_option("MIDI", midi)->required();
    app.add_option("OUT-BASE", base)->required();
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    MidiFile file = MidiFile::Load(midi);
    // An empty string means --difficulty was not given. With it, one level is saved under the
    // plain base name whatever its difficulty: "hard" with base x is saved as x, without the
    // suffix the loop below would add.
    if (!difficulty.empty()) {
        options.difficulty = Charter::ParseDifficulty(difficulty);
        Level level = Charter::Chart(file, options);
        level.Save(base);
        out << base << ": " << level.times.size() << " beats, " << level.Platforms() << " platforms\n";
        return 0;
    }
    // The same options serve every pass, so a --track choice holds for all the levels and only the
    // difficulty changes. A level is saved before the next is charted, so a failure midway leaves
    // the earlier ones on disk.
    for (ChartDifficulty d : Charter::kDifficulties) {
        options.difficulty = d;
        Level level = Charter::Chart(file, options);
        level.Save(base, Charter::Suffix(d));
        out << base << Charter::Suffix(d) << ": " << level.times.size() << " beats, " << level.Platforms()
            << " platforms\n";
    }
    return 0;
}

int Render(CLI::App& app, std::span<const std::string> args, std::ostream& out) {
    SongRenderer::Settings settings;
    std::string midi, ogg, cache;
    app.add_option("--soundfont", settings.soundFont);
    app.add_option("--loudness", settings.loudness);
    app.add_option("--cache", cache);
    app.add_option("MIDI", midi)->required();
    app.add_option("OUT", ogg)->required();
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    // Started after parsing, so the time covers only the render or the cache lookup. The steady
    // clock keeps a change of the system time from distorting it.
    auto start = std::chrono::steady_clock::now();
    bool cached = SongRenderer::Render(midi, ogg, settings, cache);
    std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    char line[64];
    std::snprintf(line, sizeof line, " in %.2f s\n", took.count());
    out << ogg << (cached ? ": from the cache" : ": rendered") << line;
    return 0;
}

int Beats(CLI::App& app, std::span<const std::string> args, std::ostream& out) {
    std::string midi;
    app.add_option("MIDI", midi)->required();
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    char line[32];
    for (double beat : ReferenceBeats(MidiFile::Load(midi))) {
        // Four decimals keep a tenth of a millisecond, far finer than the 70 ms window that
        // beats-eval scores with. The one-time-a-line output is the form its BEATS file takes.
        std::snprintf(line, sizeof line, "%.4f\n", beat);
        out << line;
    }
    return 0;
}

int BeatsEval(CLI::App& app, std::span<const std::string> args, std::ostream& out) {
    std::string audio, beats;
    bool aubio = false;
    app.add_flag("--aubio", aubio);
    app.add_option("AUDIO", audio)->required();
    app.add_option("BEATS", beats)->required();
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    // The reference is read first, so a failure here costs no decoding or tracking.
    std::vector<double> reference = BeatEval::Read(beats);
    std::vector<std::uint8_t> bytes;
    if (auto error = Engine::File::ReadAllBytes(audio, bytes, Engine::FileLimits::kAudio))
        throw std::runtime_error("cannot read " + audio + ": " + error.message());
    auto clip = Engine::AudioDecoder::Decode(bytes, audio);
    std::vector<float> mono = BeatEval::Mono(clip->data(), clip->channels());
    // Both trackers take the same mono samples and rate and yield one result type, so scoring and
    // printing below do not depend on the choice.
    auto analysis = aubio ? AubioTracker::Analyse(mono, clip->frequency())
                          : BeatTracker::Analyse(mono, clip->frequency());
    BeatScores s = BeatEval::Score(reference, analysis.beats);
    char line[160];
    // The offset is scaled from seconds to milliseconds and printed with its sign: 0.012 shows as
    // "+12 ms".
    std::snprintf(
        line, sizeof line,
        "F %.3f  P %.3f  R %.3f  CMLt %.3f  AMLt %.3f  offset %+.0f ms  (%zu beats at about %.1f BPM)\n",
        s.fMeasure, s.precision, s.recall, s.cmlt, s.amlt, s.offset * 1000, analysis.beats.size(),
        analysis.bpm);
    out << line;
    return 0;
}

int BeatBenchCommand(CLI::App& app, std::span<const std::string> args, std::ostream& out) {
    std::vector<std::string> lists;
    std::string folder = (std::filesystem::temp_directory_path() / "molehop-beat-eval").string();
    int rate = 44100;
    app.add_option("LIST", lists)->required();
    app.add_option("--folder", folder);
    // Both ends are allowed; a rate outside them fails in parse, before any piece is composed.
    app.add_option("--rate", rate)->check(CLI::Range(8000, 192000));
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    // Run finishes before Print is called, so the scores appear together at the end.
    BeatBench::Print(BeatBench::Run(lists, folder, rate), out);
    return 0;
}

int Import(CLI::App& app, std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    std::string audio, name, data;
    app.add_option("--name", name)->required();
    app.add_option("--data", data);
    app.add_option("AUDIO", audio)->required();
    app.parse(std::vector<std::string>(args.rbegin(), args.rend()));
    if (data.empty()) {
        // The game's own choice of folder, made by a runtime of default options.
        Engine::Runtime runtime;
        // The string keeps the path after the runtime is destroyed at the end of this block,
        // before the import starts.
        data = Engine::Application::persistentDataPath();
    }
    // The progress bar goes to err, which leaves out with just the result line.
    auto result = SongImporter::Import(audio, name, data, err);
    char line[256];
    std::snprintf(line, sizeof line,
                  "%s: %.1f s at about %.0f BPM, %zu beats, %d platforms, added to %s/%s\n",
                  result.base.c_str(), result.seconds, result.bpm, result.level.times.size(),
                  result.level.Platforms(), data.c_str(), SongImporter::kFolder);
    out << line;
    return 0;
}

}  // namespace

// This list must match the chain in Run, which does not reject unknown names itself.
bool MusicCommands::Handles(const std::string& command) {
    return command == "compose" || command == "chart" || command == "render" || command == "import" ||
           command == "beats" || command == "beats-eval" || command == "beat-bench";
}

std::string MusicCommands::Usage() {
    return kUsage;
}

// Expects at least one argument, and a command that Handles accepts: args[0] is read unchecked,
// and a name that matches no test runs Import. A new command needs its own test above that last
// return.
int MusicCommands::Run(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const std::string& command = args[0];
    CLI::App app("songtool " + command, "songtool " + command);
    auto rest = args.subspan(1);
    // The order of the handlers below matters: CLI11's CallForHelp is a ParseError, which is a
    // std::exception. With the general ones first, --help would be reported as an error.
    try {
        if (command == "compose") return Compose(app, rest, out);
        if (command == "chart") return Chart(app, rest, out);
        if (command == "render") return Render(app, rest, out);
        if (command == "beats") return Beats(app, rest, out);
        if (command == "beats-eval") return BeatsEval(app, rest, out);
        if (command == "beat-bench") return BeatBenchCommand(app, rest, out);
        return Import(app, rest, out, err);
    } catch (const CLI::CallForHelp&) {
        out << "usage:\n" << kUsage;
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "error: " << command << ": " << e.what() << " (songtool --help for usage)\n";
    } catch (const std::exception& e) {
        err << "error: " << e.what() << "\n";
    }
    // Reached only after an error was printed; help and finished commands have returned already.
    return 2;
}
