#pragma once
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

// Beats and note onsets of recorded music.
//
// The audio is first resampled to one analysis rate, so that nothing downstream depends on the file's
// rate. An onset strength envelope is the log-compressed spectral flux of a bank of frequency bands,
// each of four band groups (bass, low and high middle, treble) weighed equally whatever its level. A
// tempo path is followed through the autocorrelation, window by window, of each band group's envelope
// (summed over the groups, so parts playing half a beat apart do not add up to twice the tempo), scored
// by a comb over the beat's multiples under a prior over musical tempi; the metrical level (the path's tempo
// against twice, half, three halves or two thirds of it) is chosen for the whole piece. The beats are then
// the best path of a dynamic programme whose states are a beat's time and the period leading to it: a path
// gains where the envelope is above its local level and loses a little on every beat where it is not, so
// it carries the beat through bars where nothing sounds on it, and it pays for every change of period,
// so it follows gradual tempo changes without jumping to the off-beat. A fast path with nothing
// sounding between its beats, whose beats pair off (two by two rather than three by three), is the
// subdivision of a beat at half its rate: a bass on the beat and a chord on the off-beat, as loud,
// make every frequency region periodic at twice the beat. Where most frequency regions put their
// onsets halfway between the path's beats rather than on them (one loud part playing the off-beat),
// the beats move there; where they split evenly, the beat is where alternate beats differ (a kick and
// a snare) rather than where every one sounds alike. Silence before and after the music holds no beat.
class BeatTracker {
public:
    static constexpr int kAnalysisRate = 22050;
    static constexpr int kFramesPerSecond = 100;
    // The tempi a beat may have, in beats per minute.
    static constexpr double kSlowest = 50, kFastest = 220;

    struct Analysis {
        std::vector<double> beats;   // seconds
        std::vector<double> onsets;  // seconds
        double bpm = 0;              // from the median beat period
    };

    // `mono` holds the music as one channel. `progress`, when set, is told the share done (0 to 1) now
    // and then.
    static Analysis Analyse(std::span<const float> mono, int sampleRate,
                            const std::function<void(double)>& progress = {});

    // The same of audio already at kAnalysisRate (which it frees as soon as it has its envelopes).
    static Analysis AnalyseAtAnalysisRate(std::vector<float> audio,
                                          const std::function<void(double)>& progress = {});

    // Band-limited (windowed sinc) conversion between sample rates, of audio that comes in blocks: it
    // holds only the few input samples the next outputs need.
    class Resampler {
    public:
        Resampler(int from, int to);
        // Appends to `out` what the samples so far give.
        void Push(std::span<const float> in, std::vector<float>& out);
        // Appends the last samples, once the input has ended.
        void Finish(std::vector<float>& out);

    private:
        static constexpr int kTable = 512;  // filter values per input sample
        void Convert(bool last, std::vector<float>& out);

        double step_, half_ = 0;
        bool same_;
        std::vector<float> filter_, pending_;
        std::size_t base_ = 0;      // the input index of pending_[0]
        std::size_t received_ = 0;  // input samples pushed
        std::size_t next_ = 0;      // the next output sample's index
    };
    static std::vector<float> Resample(std::span<const float> in, int from, int to);
    // The onset strength of audio at kAnalysisRate, one value per frame of 1 / kFramesPerSecond.
    static std::vector<float> OnsetStrength(std::span<const float> audio);
};
