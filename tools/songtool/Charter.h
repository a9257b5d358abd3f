#pragma once
#include <string>

#include "Level.h"
#include "MidiFile.h"

enum class ChartDifficulty { Easy, Normal, Hard };

// Charts a level from a MIDI file: platforms on the notes a player hears as the beat (the lead's
// strongest notes, the kick where the lead rests), stars on the quicker notes between them.
class Charter {
public:
    // Seconds of music before the first beat, so the round can start before anything arrives.
    static constexpr double kLeadIn = 1.0;

    struct Options {
        std::string track;  // empty: "Lead", else the busiest melodic track
        ChartDifficulty difficulty = ChartDifficulty::Normal;
    };

    // Throws std::runtime_error when the named track is missing or no track has notes to chart.
    static Level Chart(const MidiFile& file, const Options& options);
    // The platform gap, stars and spacing of a difficulty.
    struct Density {
        double platformGap;  // shortest time between two platforms
        double fillGap;      // a pause of the lead longer than this is filled from the kick
        int starsBetween;    // most stars between two platforms
        bool rising;         // sparser at the start (see GapAt)
    };
    static Density DensityOf(ChartDifficulty difficulty);
    // The platform gap at `time` of a song whose beats run from `first` to `last`: an Easy or Hard
    // level starts sparser and reaches its difficulty's gap by 60 % of the song, so it gets harder as it
    // goes. Normal keeps one gap, so the levels that players' best scores were earned on stay as they
    // were.
    static double GapAt(const Density& density, double time, double first, double last);
    // The three difficulties, easiest first, and the suffix of their level files' base names ("" for
    // Normal, whose files keep the plain names).
    static constexpr ChartDifficulty kDifficulties[] = {ChartDifficulty::Easy, ChartDifficulty::Normal,
                                                        ChartDifficulty::Hard};
    static std::string Suffix(ChartDifficulty difficulty);
    static ChartDifficulty ParseDifficulty(const std::string& name);
};
