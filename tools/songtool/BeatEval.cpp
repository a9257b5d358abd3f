/*
 * Compares two lists of beat times, and prepares beat lists and audio samples. Score first sorts
 * and trims both lists, because the later steps depend on ascending order. Matches then walks the
 * two together for precision, recall and mean offset, while Continuity checks phase and interval
 * beat by beat, against the reference and against variants derived from it. Read and Mono work
 * independently of the scoring, and no state is kept between calls.
 */
#include "BeatEval.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

// The sort must come first, as lower_bound needs ordered input. A beat at exactly kSkip stays, and
// the times that remain are not shifted.
void Trim(std::vector<double>& beats) {
    std::sort(beats.begin(), beats.end());
    beats.erase(beats.begin(), std::lower_bound(beats.begin(), beats.end(), BeatEval::kSkip));
}

// Matches in time order: on a line, pairing each reference beat with the earliest estimate still in its
// window gives a largest one-to-one matching.
std::size_t Matches(const std::vector<double>& reference, const std::vector<double>& estimated,
                    double& offsets) {
    std::size_t matched = 0, e = 0;
    offsets = 0;
    for (double r : reference) {
        while (e < estimated.size() && estimated[e] < r - BeatEval::kWindow) ++e;
        // Both window edges count as a match. Advancing e uses the estimate up, so the next
        // reference beat cannot take it again. The offsets are only summed here; Score divides
        // them.
        if (e < estimated.size() && estimated[e] <= r + BeatEval::kWindow)
            offsets += estimated[e] - r, ++matched, ++e;
    }
    return matched;
}

// The share of estimated beats that continue the reference's beat (phase and period within tolerance).
double Continuity(const std::vector<double>& reference, const std::vector<double>& estimated) {
    // Two beats a side are needed for an interval, and they also keep the index fallbacks below in
    // range.
    if (reference.size() < 2 || estimated.size() < 2) return 0;
    // Dividing by the longer list penalises extra as well as missing beats: 20 estimates against
    // 10 reference beats score at most 0.5.
    std::size_t n = std::max(reference.size(), estimated.size());
    std::vector<bool> used(reference.size(), false);
    std::size_t correct = 0;
    for (std::size_t m = 0; m < estimated.size(); ++m) {
        auto nearest = static_cast<std::size_t>(std::min_element(reference.begin(), reference.end(),
                                                                 [&](double a, double b) {
                                                                     return std::fabs(a - estimated[m]) <
                                                                            std::fabs(b - estimated[m]);
                                                                 }) -
                                                reference.begin());
        // Only an accepted estimate claims its reference beat, so after a failed one a later
        // estimate may still take it.
        if (used[nearest]) continue;
        double difference = std::fabs(estimated[m] - reference[nearest]);
        double referenceInterval, estimatedInterval;
        if (m == 0 || nearest == 0) {
            // At the start, the intervals that follow.
            referenceInterval = nearest + 1 < reference.size() ? reference[nearest + 1] - reference[nearest]
                                                               : reference[nearest] - reference[nearest - 1];
            estimatedInterval =
                m + 1 < estimated.size() ? estimated[m + 1] - estimated[m] : estimated[m] - estimated[m - 1];
        } else {
            referenceInterval = reference[nearest] - reference[nearest - 1];
            estimatedInterval = estimated[m] - estimated[m - 1];
        }
        // Duplicate reference times give a zero interval, which must not reach the divisions
        // below.
        if (referenceInterval <= 0) continue;
        // With a reference interval of 0.5 s, the estimate must lie less than 0.0875 s away and
        // its own interval between 0.4125 and 0.5875 s.
        double phase = difference / referenceInterval;
        double period = std::fabs(1 - estimatedInterval / referenceInterval);
        if (phase < BeatEval::kTolerance && period < BeatEval::kTolerance) {
            used[nearest] = true;
            ++correct;
        }
    }
    return static_cast<double>(correct) / static_cast<double>(n);
}

}  // namespace

BeatScores BeatEval::Score(std::vector<double> reference, std::vector<double> estimated) {
    Trim(reference);
    Trim(estimated);
    BeatScores scores;
    if (reference.empty() || estimated.empty()) return scores;
    double offsets = 0;
    auto matched = static_cast<double>(Matches(reference, estimated, offsets));
    if (matched > 0) scores.offset = offsets / matched;
    scores.precision = matched / static_cast<double>(estimated.size());
    scores.recall = matched / static_cast<double>(reference.size());
    if (matched > 0)
        scores.fMeasure = 2 * scores.precision * scores.recall / (scores.precision + scores.recall);

    // The other metrical levels: twice the tempo (beats with their midpoints), the off-beat, and half the
    // tempo on the odd and on the even beats.
    std::vector<double> twice, offBeat, halfOdd, halfEven;
    // Beats at 10, 11 and 12 give twice 10, 10.5, 11, 11.5, 12; offBeat 10.5, 11.5; halfOdd 10,
    // 12; and halfEven 11, too short to score above 0.
    for (std::size_t i = 0; i < reference.size(); ++i) {
        twice.push_back(reference[i]);
        if (i + 1 < reference.size()) {
            double middle = (reference[i] + reference[i + 1]) / 2;
            twice.push_back(middle);
            offBeat.push_back(middle);
        }
        (i % 2 == 0 ? halfOdd : halfEven).push_back(reference[i]);
    }
    scores.cmlt = Continuity(reference, estimated);
    scores.amlt = scores.cmlt;
    for (const auto* variant : {&offBeat, &twice, &halfOdd, &halfEven})
        scores.amlt = std::max(scores.amlt, Continuity(*variant, estimated));
    return scores;
}

std::vector<double> BeatEval::Read(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::vector<double> beats;
    std::string line;
    // Blank lines are skipped but still counted, so the number in an error is the line's place in
    // the file.
    for (int number = 1; std::getline(in, line); ++number) {
        std::istringstream words(line);
        double t;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        if (!(words >> t) || !std::isfinite(t) || t < 0)
            throw std::runtime_error(path + ":" + std::to_string(number) + ": not a time in seconds");
        beats.push_back(t);
    }
    return beats;
}

// Averages each frame. A channel count below 1 is taken as 1, and an incomplete last frame is
// dropped: 7 stereo samples give 3.
std::vector<float> BeatEval::Mono(const std::vector<float>& interleaved, int channels) {
    channels = std::max(channels, 1);
    std::vector<float> mono(interleaved.size() / static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < mono.size(); ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += interleaved[f * static_cast<std::size_t>(channels) + c];
        mono[f] = sum / static_cast<float>(channels);
    }
    return mono;
}
