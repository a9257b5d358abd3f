#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "MidiFile.h"

struct ComposeOptions {
    std::uint32_t seed = 1;
    int bpm = 120;
    int bars = 64;
    std::string key = "C";  // a tonic ("C", "F#", "Bb"), with "m" for minor ("Am")
    std::string style;      // empty: the style's own choice of the seed
    std::string title;      // the first track's name
};

// A procedural composer: a four-track arrangement (drums on the drum channel, bass, chords, lead) in a song
// form of intro, verses, choruses, a break and an outro, with fills at phrase ends. The same options give
// the same file, byte for byte.
class Composer {
public:
    static constexpr int kTicksPerQuarter = 480;

    // Throws std::invalid_argument for an unknown key or style, a tempo outside 40 to 300 BPM or fewer
    // than 8 bars.
    static MidiFile Compose(const ComposeOptions& options);
    static std::vector<std::string> Styles();
};
