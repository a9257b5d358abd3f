#pragma once
#include <functional>
#include <span>
#include <vector>

// Beats and note onsets of recorded music, tracked with aubio.
class BeatTracker {
public:
    struct Analysis {
        std::vector<double> beats;   // seconds
        std::vector<double> onsets;  // seconds
        double bpm = 0;
    };

    // `mono` holds the music as one channel. `progress`, when set, is told the share done (0 to 1) now
    // and then.
    static Analysis Analyse(std::span<const float> mono, int sampleRate,
                            const std::function<void(double)>& progress = {});
};
