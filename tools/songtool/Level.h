#pragma once
#include <string>
#include <vector>

// A level as the game reads it: beat times in seconds and one type code per beat (1 a platform, 0 a
// star between platforms), saved as "<base>_beat.txt" (times split by '#') and "<base>_type.txt" (one
// code per line).
class Level {
public:
    static constexpr int kStar = 0;
    static constexpr int kPlatform = 1;
    // No two beats closer than this: well above a frame at 60 frames per second, so the ball meets
    // every beat on a frame of its own.
    static constexpr double kMinGap = 0.1;

    std::vector<double> times;
    std::vector<int> codes;

    void Add(double time, int code);
    int Platforms() const;
    // The two files' texts.
    std::string BeatText() const;
    std::string TypeText() const;
    // Writes both files, "<base>_beat<suffix>.txt" and "<base>_type<suffix>.txt"; throws
    // std::runtime_error naming the file it could not write.
    void Save(const std::string& base, const std::string& suffix = "") const;
};
