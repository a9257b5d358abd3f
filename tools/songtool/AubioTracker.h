#pragma once
#include "BeatTracker.h"

// aubio's beat and onset trackers, kept as the baseline our own tracker is measured against.
class AubioTracker {
public:
    using Analysis = BeatTracker::Analysis;

    // `mono` holds the music as one channel. `progress`, when set, is told the share done (0 to 1) now
    // and then.
    static Analysis Analyse(std::span<const float> mono, int sampleRate,
                            const std::function<void(double)>& progress = {});
};
