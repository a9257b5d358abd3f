/*
 * Measures two beat trackers against music whose true beats are known. A list file names pieces
 * and how to compose them; each is composed to MIDI, rendered to audio and given to both trackers,
 * and the beats they find are scored against those taken from the MIDI file. Run drives this list
 * by list, and the printing methods turn the scores into tables and a verdict on the goals. The
 * stages are tied by file names, so Score has to get the folder that Prepare filled.
 */
#include "BeatBench.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "AubioTracker.h"
#include "BeatTracker.h"
#include "Etudes.h"
#include "MusicCommands.h"
#include "SongRenderer.h"
#include "engine/platform/AudioDecoder.h"
#include "engine/platform/File.h"

namespace fs = std::filesystem;

std::vector<BeatBench::Piece> BeatBench::ReadList(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<Piece> pieces;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Everything from a # on is a comment; without one, find returns npos and the whole line
        // stays.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Piece piece;
        // Blank and comment lines are passed over but still numbered, so an error names the line
        // as an editor shows it.
        if (!(words >> piece.name)) continue;
        for (std::string word; words >> word;) piece.composeArguments.push_back(word);
        if (piece.composeArguments.empty())
            throw std::runtime_error(path + ":" + std::to_string(number) + ": no compose options");
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

std::vector<std::string> BeatBench::Prepare(const std::vector<Piece>& pieces, const std::string& folder,
                                            int sampleRate) {
    fs::create_directories(folder);
    std::vector<std::string> audio;
    SongRenderer::Settings settings;
    settings.sampleRate = sampleRate;
    for (const Piece& piece : pieces) {
        std::string midi = (fs::path(folder) / (piece.name + ".mid")).string();
        std::vector<std::string> args{"compose"};
        args.insert(args.end(), piece.composeArguments.begin(), piece.composeArguments.end());
        // The output path goes last, after the piece's own options.
        args.push_back(midi);
        std::ostringstream out, err;
        if (MusicCommands::Run(args, out, err) != 0)
            throw std::runtime_error("cannot compose " + piece.name + ": " + err.str());
        // The rate is part of the name, so renders of one piece at different rates do not
        // overwrite each other.
        std::string wav =
            (fs::path(folder) / (piece.name + "-" + std::to_string(sampleRate) + ".wav")).string();
        SongRenderer::Render(midi, wav, settings, (fs::path(folder) / "cache").string());
        audio.push_back(wav);
    }
    return audio;
}

BeatBench::Result BeatBench::Score(const Piece& piece, const std::string& audioPath,
                                   const std::string& folder) {
    Result result;
    result.name = piece.name;
    // The reference comes from the notes as composed, not from the audio, so neither tracker has a
    // part in it.
    std::vector<double> reference =
        ReferenceBeats(MidiFile::Load((fs::path(folder) / (piece.name + ".mid")).string()));
    std::vector<std::uint8_t> bytes;
    if (auto error = Engine::File::ReadAllBytes(audioPath, bytes, Engine::FileLimits::kAudio))
        throw std::runtime_error("cannot read " + audioPath + ": " + error.message());
    auto clip = Engine::AudioDecoder::Decode(bytes, piece.name);
    // Both trackers get the very same samples, so a difference in score comes from the tracking
    // alone.
    std::vector<float> mono = BeatEval::Mono(clip->data(), clip->channels());
    result.seconds = clip->length();
    result.ours = BeatEval::Score(reference, BeatTracker::Analyse(mono, clip->frequency()).beats);
    result.aubio = BeatEval::Score(reference, AubioTracker::Analyse(mono, clip->frequency()).beats);
    return result;
}

void BeatBench::Print(const std::vector<Result>& results, std::ostream& out) {
    char line[200];
    std::snprintf(line, sizeof line, "%-20s %6s | %6s %6s %6s | %6s %6s %6s\n", "piece", "s", "F", "CMLt",
                  "AMLt", "aubioF", "CMLt", "AMLt");
    out << line;
    // Starts at 1, the highest an F-measure can be, so the first piece replaces it unless it is
    // perfect.
    double ours = 0, aubio = 0, lowest = 1;
    int beaten = 0, weak = 0;
    for (const Result& r : results) {
        std::snprintf(line, sizeof line, "%-20s %6.1f | %6.3f %6.3f %6.3f | %6.3f %6.3f %6.3f\n",
                      r.name.c_str(), r.seconds, r.ours.fMeasure, r.ours.cmlt, r.ours.amlt, r.aubio.fMeasure,
                      r.aubio.cmlt, r.aubio.amlt);
        out << line;
        ours += r.ours.fMeasure;
        aubio += r.aubio.fMeasure;
        lowest = std::min(lowest, r.ours.fMeasure);
        // Only pieces that aubio finds hard count here: with aubio at 0.70 and ours at 0.75 both
        // counters rise, with aubio at 0.85 neither does.
        if (r.aubio.fMeasure < 0.8) {
            ++weak;
            if (r.ours.fMeasure > r.aubio.fMeasure) ++beaten;
        }
    }
    // At least 1, so an empty list does not divide by zero.
    auto n = static_cast<double>(std::max<std::size_t>(results.size(), 1));
    std::snprintf(line, sizeof line,
                  "mean F: ours %.3f, aubio %.3f (goal: ours >= 0.85); lowest F ours %.3f (goal >= 0.6); "
                  "above aubio on %d of the %d pieces where aubio is under 0.8\n",
                  ours / n, aubio / n, lowest, beaten, weak);
    out << line;
}

std::vector<BeatBench::Set> BeatBench::Run(const std::vector<std::string>& lists, const std::string& folder,
                                           int sampleRate) {
    std::vector<Set> sets;
    for (const std::string& list : lists) {
        // The stem names both the table and the folder, so lists/tuning.txt becomes tuning. Two
        // lists with the same stem would share a folder.
        Set set{fs::path(list).stem().string(), {}};
        std::string own = (fs::path(folder) / set.name).string();
        std::vector<Piece> pieces = ReadList(list);
        std::vector<std::string> audio = Prepare(pieces, own, sampleRate);
        // Prepare returns one path per piece in list order, which is what lets the two vectors be
        // walked by one index.
        for (std::size_t i = 0; i < pieces.size(); ++i)
            set.results.push_back(Score(pieces[i], audio[i], own));
        sets.push_back(std::move(set));
    }
    return sets;
}

void BeatBench::Print(const std::vector<Set>& sets, std::ostream& out) {
    // Can only turn false: one set that misses a goal decides the last line, whatever the other
    // sets reach.
    bool met = true;
    for (const Set& set : sets) {
        out << set.name << " set (" << set.results.size() << " pieces)\n";
        Print(set.results, out);
        out << "\n";
        double mean = 0, lowest = 1;
        for (const Result& r : set.results) {
            // Dividing inside the loop means an empty set never divides; its mean stays 0 and it
            // misses the goal.
            mean += r.ours.fMeasure / static_cast<double>(set.results.size());
            lowest = std::min(lowest, r.ours.fMeasure);
            // A draw is a miss too: where aubio is under 0.8, ours has to be strictly better, the
            // same test that the table's count uses.
            if (r.aubio.fMeasure < 0.8 && r.ours.fMeasure <= r.aubio.fMeasure) met = false;
        }
        // These limits are repeated as text in the table's closing line, so a change to one needs
        // the other changed as well.
        met = met && mean >= 0.85 && lowest >= 0.6;
    }
    out << (met ? "goals met on every set\n" : "goals NOT met on every set\n");
}
