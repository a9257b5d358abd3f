#pragma once
#include <string>
#include <vector>

// Scores tracked beats against reference (annotated) beats the way beat tracking is scored in the
// field: both lists lose their beats of the first five seconds; the F-measure matches beats one to one
// within ±70 ms; the continuity scores accept a beat within 17.5 % of the reference beat interval whose
// interval to the beat before also matches the reference interval within 17.5 %. CMLt counts the beats
// so tracked at the reference's metrical level, AMLt the best of that level, twice the tempo, half the
// tempo on either beat and the off-beat.
struct BeatScores {
    double fMeasure = 0;
    double precision = 0;
    double recall = 0;
    double cmlt = 0;    // correct metrical level, total
    double amlt = 0;    // allowed metrical levels, total
    double offset = 0;  // mean of estimated less reference time over the matched beats, seconds
};

class BeatEval {
public:
    static constexpr double kSkip = 5.0;
    static constexpr double kWindow = 0.07;
    static constexpr double kTolerance = 0.175;

    static BeatScores Score(std::vector<double> reference, std::vector<double> estimated);
    // One time in seconds on every line (a second column, such as a beat's place in the bar, is
    // ignored). Throws std::runtime_error for an unreadable file or a line that is not a time.
    static std::vector<double> Read(const std::string& path);
    // Interleaved samples mixed down to one channel.
    static std::vector<float> Mono(const std::vector<float>& interleaved, int channels);
};
