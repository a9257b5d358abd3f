#pragma once
#include <string>
#include <vector>

#include "Composer.h"
#include "MidiFile.h"

// Short pieces for the cases a beat tracker finds hard, composed more plainly than Composer's songs:
// waltz (3/4), jig (6/8, the beat a dotted quarter), offbeat (chords and hats accented off the beat, a
// syncopated bass), swing (swung eighths, walking bass, comping on 2 and 4) and chorale (no drums;
// strings and piano). Each has bass, chords and a lead, a time signature and a tempo meta event; the same
// options give the same file.
class Etudes {
public:
    static std::vector<std::string> Styles();
    static bool Has(const std::string& style);
    // Throws std::invalid_argument as Composer::Compose does.
    static MidiFile Compose(const ComposeOptions& options);
};

// Changes to a composed file that make it harder to follow.
struct Shaping {
    bool drums = true;   // false: every note of the drum channel is left out
    double bpmEnd = 0;   // above 0: the tempo moves evenly from the file's to this by the end
    int ritardando = 0;  // the last this many bars slow down to 60 % of the tempo
    double silence = 0;  // seconds of silence before the first note (at most 16)
    int quietIntro = 0;  // the first this many bars at a third of the loudness, without drums
};

// Throws std::invalid_argument for a silence outside 0 to 16 s or a tempo outside 40 to 300 BPM.
void Shape(MidiFile& file, const Shaping& shaping);

// The beats of a file from its tempo map and (first) time signature: every quarter note, every dotted
// quarter in compound time (6/8, 9/8, 12/8), counted from the time signature's tick; only the beats from
// the first note's start to the last note's start.
std::vector<double> ReferenceBeats(const MidiFile& file);
