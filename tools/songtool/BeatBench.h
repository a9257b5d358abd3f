#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "BeatEval.h"

// Scores our beat tracker and aubio's on the evaluation set: every piece of a list (a name and the
// options of `songtool compose` on each line) is composed, rendered and tracked by both.
class BeatBench {
public:
    struct Piece {
        std::string name;
        std::vector<std::string> composeArguments;
    };
    struct Result {
        std::string name;
        double seconds = 0;
        BeatScores ours, aubio;
    };

    // Throws std::runtime_error for an unreadable list or a line without options.
    static std::vector<Piece> ReadList(const std::string& path);
    // Composes and renders (at `sampleRate`) every piece into `folder`, reusing renders kept there.
    // Returns the audio files' paths. Throws std::runtime_error when a piece cannot be made.
    static std::vector<std::string> Prepare(const std::vector<Piece>& pieces, const std::string& folder,
                                            int sampleRate = 44100);
    static Result Score(const Piece& piece, const std::string& audioPath, const std::string& folder);
    // The table of every piece's F-measure, CMLt and AMLt for both trackers, and the means and goals.
    static void Print(const std::vector<Result>& results, std::ostream& out);

    // One list of pieces scored: its name (the list file's stem, such as "tuning" or "held-out") and
    // every piece's result.
    struct Set {
        std::string name;
        std::vector<Result> results;
    };
    // Reads, prepares and scores every list, each in a folder of its own under `folder` (the lists may
    // use the same piece names).
    static std::vector<Set> Run(const std::vector<std::string>& lists, const std::string& folder,
                                int sampleRate = 44100);
    // Every set's table under its name, then one line of the goals on every set.
    static void Print(const std::vector<Set>& sets, std::ostream& out);
};
