#include "BeatTracker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <numeric>

namespace {

constexpr int kFrame = 1024;  // samples per analysis frame at the analysis rate (46 ms)
constexpr double kHop = static_cast<double>(BeatTracker::kAnalysisRate) / BeatTracker::kFramesPerSecond;
constexpr int kFluxLag = 2;  // frames between the two spectra a flux compares
// Seconds from a frame's time to the moment the note that raises its flux was struck.
constexpr double kLatency = -0.006;
// The prior over tempi: log-normal about this many beats per minute, this many octaves wide.
constexpr double kPriorCentre = 135, kPriorWidth = 0.85;
// A path is taken for twice the beat when every other beat of it stands this much lower.
constexpr double kHalving = 0.15;
// A path faster than this many beats per minute is taken for twice the beat when nothing sounds between
// its beats (less than this share of what sounds on them) and its beats pair off.
constexpr double kFastestPulseBeat = 160, kSubdivision = 0.2;
constexpr std::array<double, 3> kGroupEdges{200, 800, 3200};  // Hz between the band groups
// The least local level of the envelope, as a share of its mean over the frames where it is not 0.
constexpr double kLevelFloor = 0.5;
// The last onset of the music is the last one at least this share of the median onset's strength (the
// ripples of a last chord's decay reach about a third of it; a coda softer than this share has no
// platforms); a beat may come this many seconds after it (a beat struck with it, a frame or two later).
constexpr float kTailShare = 0.4f;
constexpr double kBeatTolerance = 0.05;

using Complex = std::complex<float>;
// Told the share (0 to 1) of a stage's work done, now and then.
using StageProgress = std::function<void(double)>;

// Reports `done` of `total` steps to `progress` about a hundred times over the whole stage.
void Tick(const StageProgress& progress, std::size_t done, std::size_t total) {
    std::size_t every = std::max<std::size_t>(1, total / 100);
    if (progress && done % every == 0) progress(static_cast<double>(done) / static_cast<double>(total));
}

// A radix-2 FFT of a fixed size, its twiddles and bit reversal computed once.
class Fft {
public:
    explicit Fft(int size) : size_(size), twiddles_(size / 2), reversed_(size) {
        for (int i = 0; i < size / 2; ++i)
            twiddles_[i] = std::polar(1.0f, static_cast<float>(-2 * std::numbers::pi * i / size));
        int bits = 0;
        while ((1 << bits) < size) ++bits;
        for (int i = 0; i < size; ++i) {
            int r = 0;
            for (int b = 0; b < bits; ++b)
                if (i & (1 << b)) r |= 1 << (bits - 1 - b);
            reversed_[i] = r;
        }
    }

    void Transform(std::vector<Complex>& data) const {
        for (int i = 0; i < size_; ++i)
            if (i < reversed_[i]) std::swap(data[i], data[reversed_[i]]);
        for (int length = 2; length <= size_; length *= 2) {
            int half = length / 2, stride = size_ / length;
            for (int start = 0; start < size_; start += length)
                for (int k = 0; k < half; ++k) {
                    Complex t = twiddles_[k * stride] * data[start + k + half];
                    data[start + k + half] = data[start + k] - t;
                    data[start + k] += t;
                }
        }
    }

private:
    int size_;
    std::vector<Complex> twiddles_;
    std::vector<int> reversed_;
};

// Magnitudes of the spectrum of a real frame, bins 0 to size / 2, from one complex FFT of half the size.
class RealSpectrum {
public:
    RealSpectrum() : half_(kFrame / 2), packed_(kFrame / 2), rotations_(kFrame / 2) {
        for (int k = 0; k < kFrame / 2; ++k)
            rotations_[k] = std::polar(1.0f, static_cast<float>(-2 * std::numbers::pi * k / kFrame));
    }

    void Magnitudes(const float* frame, std::vector<float>& out) {
        int n = kFrame / 2;
        for (int i = 0; i < n; ++i) packed_[i] = Complex(frame[2 * i], frame[2 * i + 1]);
        half_.Transform(packed_);
        out.resize(n + 1);
        for (int k = 0; k <= n; ++k) {
            Complex a = packed_[k % n], b = std::conj(packed_[(n - k) % n]);
            Complex even = 0.5f * (a + b), odd = Complex(0, -0.5f) * (a - b);
            out[k] = std::abs(even + (k < n ? rotations_[k] : Complex(-1, 0)) * odd);
        }
    }

private:
    Fft half_;
    std::vector<Complex> packed_;
    std::vector<Complex> rotations_;
};

struct Band {
    int from, to;  // FFT bins [from, to)
    int group;
};

// Six bands to the octave from 30 Hz to 10 kHz, none narrower than one bin.
std::vector<Band> Bands() {
    double binHz = static_cast<double>(BeatTracker::kAnalysisRate) / kFrame;
    std::vector<Band> bands;
    int previous = 1;
    for (double low = 30; low < 10000; low *= std::pow(2.0, 1.0 / 6)) {
        double high = low * std::pow(2.0, 1.0 / 6);
        int from = std::max(previous, static_cast<int>(std::lround(low / binHz)));
        int to = std::max(from + 1, static_cast<int>(std::lround(high / binHz)));
        if (to <= previous) continue;
        int group = 0;
        while (group < static_cast<int>(kGroupEdges.size()) && low >= kGroupEdges[group]) ++group;
        bands.push_back({from, to, group});
        previous = to;
    }
    return bands;
}

// The mean of `values` over a centred window of `width` frames.
std::vector<float> MovingMean(const std::vector<float>& values, int width) {
    std::vector<double> sums(values.size() + 1, 0);
    for (std::size_t i = 0; i < values.size(); ++i) sums[i + 1] = sums[i] + values[i];
    std::vector<float> means(values.size());
    auto n = static_cast<long>(values.size());
    for (long i = 0; i < n; ++i) {
        long from = std::max(0L, i - width / 2), to = std::min(n, i + width / 2 + 1);
        means[i] = static_cast<float>((sums[to] - sums[from]) / static_cast<double>(to - from));
    }
    return means;
}

// How much a beat at a tempo is to be expected: a log-normal prior over beats per minute, broad enough
// for slow ballads and fast dance music alike.
double TempoPrior(double period) {
    double bpm = 60.0 * BeatTracker::kFramesPerSecond / period;
    double octaves = std::log2(bpm / kPriorCentre);
    return std::exp(-0.5 * octaves * octaves / (kPriorWidth * kPriorWidth));
}

constexpr int kShortestPeriod =
    static_cast<int>(60.0 * BeatTracker::kFramesPerSecond / BeatTracker::kFastest);
constexpr int kLongestPeriod =
    static_cast<int>(60.0 * BeatTracker::kFramesPerSecond / BeatTracker::kSlowest) + 1;

// The tempo path: for every frame, the beat period (in frames, fractional) of the music around it.
class TempoPath {
public:
    static constexpr int kWindow = 8 * BeatTracker::kFramesPerSecond;
    static constexpr int kStep = BeatTracker::kFramesPerSecond / 2;
    static constexpr int kMultiples = 4;

    // `parts`: the onset strength of each frequency region, all of the same length. Each region's
    // periodicity is measured on its own and the regions' autocorrelations are summed: two parts
    // playing the same pulse half a period apart (a bass on the beat, chords on the off-beat) are
    // each periodic at the beat, though their sum looks periodic at twice its rate.
    TempoPath(const std::vector<std::vector<float>>& parts, const StageProgress& progress) {
        auto frames = static_cast<int>(parts.front().size());
        int windows = std::max(1, (frames - kWindow) / kStep + 1);
        int maxLag = kMultiples * kLongestPeriod + kMultiples;
        std::vector<std::vector<float>> acf(windows, std::vector<float>(maxLag + 1, 0));
        std::vector<double> sums(frames + 1);
        for (std::size_t k = 0; k < parts.size(); ++k) {
            const std::vector<float>& part = parts[k];
            // The part less its slow level, so the autocorrelation measures periodicity only.
            std::vector<float> mean = MovingMean(part, BeatTracker::kFramesPerSecond);
            std::vector<float> detail(part.size());
            for (std::size_t i = 0; i < part.size(); ++i) detail[i] = part[i] - mean[i];
            // Every window's sum of products at a lag, from one running sum over the whole part.
            for (int lag = 0; lag <= maxLag && lag < frames; ++lag) {
                Tick(progress, k * (maxLag + 1) + static_cast<std::size_t>(lag), parts.size() * (maxLag + 1));
                sums[0] = 0;
                for (int i = 0; i < frames; ++i)
                    sums[i + 1] = sums[i] + (i >= lag ? detail[i] * detail[i - lag] : 0.0);
                for (int w = 0; w < windows; ++w) {
                    int from = w * kStep, to = std::min(frames, from + kWindow);
                    if (lag >= to - from) continue;
                    acf[w][lag] += static_cast<float>((sums[to] - sums[from + lag]) / (to - from - lag));
                }
            }
        }
        for (int w = 0; w < windows; ++w) {
            int from = w * kStep, to = std::min(frames, from + kWindow);
            scores_.push_back(Comb(acf[w]));
            centres_.push_back((from + to) / 2.0);
        }
    }

    // The comb score of every period of a window: the autocorrelation at the period's first multiples.
    static std::vector<float> Comb(const std::vector<float>& acf) {
        std::vector<float> score(kLongestPeriod + 1, 0);
        for (int p = kShortestPeriod; p <= kLongestPeriod; ++p) {
            double sum = 0;
            for (int k = 1; k <= kMultiples; ++k) {
                float best = -1e30f;
                for (int j = -(k - 1); j <= k - 1; ++j) {
                    int lag = k * p + j;
                    if (lag > 0 && lag < static_cast<int>(acf.size())) best = std::max(best, acf[lag]);
                }
                sum += std::max(0.0f, best);
            }
            score[p] = static_cast<float>(sum);
        }
        return score;
    }

    // The period at every window (Viterbi: each window's comb score under the prior, less a cost for
    // every change of tempo between neighbouring windows), at `scale` times the path's own level.
    std::vector<double> Periods(double scale) const {
        std::size_t n = scores_.size();
        int states = kLongestPeriod + 1;
        std::vector<std::vector<float>> value(n, std::vector<float>(states, -1e30f));
        std::vector<std::vector<int>> from(n, std::vector<int>(states, 0));
        for (std::size_t w = 0; w < n; ++w) {
            float top = *std::max_element(scores_[w].begin(), scores_[w].end());
            for (int p = kShortestPeriod; p <= kLongestPeriod; ++p) {
                double scaled = p * scale;
                double evidence = top > 0 ? scores_[w][p] / top : 0;
                float own =
                    static_cast<float>(std::log(0.05 + evidence) + std::log(TempoPrior(scaled) + 1e-3));
                if (scaled < kShortestPeriod * 0.98 || scaled > kLongestPeriod * 1.02) own -= 50;
                if (w == 0) {
                    value[w][p] = own;
                    continue;
                }
                for (int q = std::max(kShortestPeriod, p * 9 / 10);
                     q <= std::min(kLongestPeriod, p * 11 / 10 + 1); ++q) {
                    float v = value[w - 1][q] -
                              static_cast<float>(12 * std::fabs(std::log(static_cast<double>(p) / q)));
                    if (v > value[w][p]) value[w][p] = v, from[w][p] = q;
                }
                value[w][p] += own;
            }
        }
        std::vector<double> periods(n);
        int p = static_cast<int>(std::max_element(value[n - 1].begin(), value[n - 1].end()) -
                                 value[n - 1].begin());
        for (std::size_t w = n; w-- > 0;) {
            periods[w] = p;
            if (w > 0) p = from[w][p];
        }
        return periods;
    }

    // The summed evidence of a path of periods under the prior.
    double Score(const std::vector<double>& periods, double scale) const {
        double total = 0;
        for (std::size_t w = 0; w < scores_.size(); ++w) {
            float top = *std::max_element(scores_[w].begin(), scores_[w].end());
            if (top <= 0) continue;
            double p = periods[w] * scale;
            if (p < kShortestPeriod || p > kLongestPeriod) return -1;
            auto at = static_cast<int>(std::lround(p));
            total += scores_[w][at] / top * TempoPrior(p);
        }
        return total;
    }

    // The period at every frame, interpolated between the windows' centres.
    std::vector<double> PerFrame(const std::vector<double>& periods, std::size_t frames) const {
        std::vector<double> out(frames);
        std::size_t w = 0;
        for (std::size_t f = 0; f < frames; ++f) {
            while (w + 1 < centres_.size() && centres_[w + 1] <= static_cast<double>(f)) ++w;
            if (w + 1 >= centres_.size() || static_cast<double>(f) <= centres_[w]) {
                out[f] = periods[w];
                continue;
            }
            double t = (static_cast<double>(f) - centres_[w]) / (centres_[w + 1] - centres_[w]);
            out[f] = periods[w] * (1 - t) + periods[w + 1] * t;
        }
        return out;
    }

    bool Empty() const { return scores_.empty(); }

private:
    std::vector<std::vector<float>> scores_;
    std::vector<double> centres_;
};

// The beat grid: the best path of beats through the frames. A state is a beat's frame and the period
// (in frames) since the beat before it.
std::vector<int> BeatPath(const std::vector<float>& gain, const std::vector<double>& tempo,
                          const StageProgress& progress) {
    constexpr double kBand = 1.16;  // a period may stray this far from the tempo path
    constexpr double kChange = 40;  // cost of changing the period, per unit of its log
    constexpr double kAway = 12;    // cost of straying from the tempo path, per squared log
    auto frames = static_cast<int>(gain.size());
    int periods = kLongestPeriod * 2 + 2;
    // A state's value is needed only while a later beat may follow it (one longest period), so values
    // are kept for that many frames, round; the way back is the change of period (at most 3, or none
    // for a path's first beat) in a byte per state.
    constexpr std::int8_t kStart = -128;
    std::vector<float> value(static_cast<std::size_t>(periods) * periods, -1e30f);
    std::vector<std::int8_t> back(static_cast<std::size_t>(frames) * periods, kStart);
    auto at = [&](int f, int p) { return static_cast<std::size_t>(f) * periods + p; };
    auto ring = [&](int f, int p) { return static_cast<std::size_t>(f % periods) * periods + p; };
    float bestValue = -1e30f;
    int bestFrame = -1, bestPeriod = 0;
    for (int f = 0; f < frames; ++f) {
        Tick(progress, static_cast<std::size_t>(f), static_cast<std::size_t>(frames));
        std::fill_n(value.begin() + static_cast<long>(ring(f, 0)), periods, -1e30f);
        int low = std::max(2, static_cast<int>(std::floor(tempo[f] / kBand)));
        int high = std::min(periods - 1, static_cast<int>(std::ceil(tempo[f] * kBand)));
        for (int p = low; p <= high; ++p) {
            double away = std::log(p / tempo[f]);
            float own = gain[f] - static_cast<float>(kAway * away * away);
            float best = 0;  // a path may start here
            int from = -1;
            int previous = f - p;
            if (previous >= 0) {
                for (int q = std::max(2, p - 3); q <= std::min(periods - 1, p + 3); ++q) {
                    float v = value[ring(previous, q)];
                    if (v <= -1e29f) continue;
                    // Periods one frame apart are the same tempo between two frames.
                    double change = std::abs(p - q) <= 1
                                        ? 0.3 * std::fabs(std::log(static_cast<double>(p) / q))
                                        : std::fabs(std::log(static_cast<double>(p) / q));
                    v -= static_cast<float>(kChange * change);
                    if (v > best) best = v, from = q;
                }
            }
            value[ring(f, p)] = own + best;
            back[at(f, p)] = from < 0 ? kStart : static_cast<std::int8_t>(from - p);
            if (own + best > bestValue) bestValue = own + best, bestFrame = f, bestPeriod = p;
        }
    }
    std::vector<int> beats;
    if (bestValue <= 0) return beats;  // nothing stands out anywhere: no beat
    for (int f = bestFrame, p = bestPeriod; f >= 0;) {
        beats.push_back(f);
        if (back[at(f, p)] == kStart) break;
        int q = p + back[at(f, p)];
        f -= p;
        p = q;
    }
    std::reverse(beats.begin(), beats.end());
    return beats;
}

// Where a frame is a peak of the envelope, the peak's place between its neighbours (a parabola through
// the three), -0.5 to 0.5 frames; 0 elsewhere.
double SubFrame(const std::vector<float>& envelope, int f) {
    if (f <= 0 || f + 1 >= static_cast<int>(envelope.size())) return 0;
    double a = envelope[f - 1], b = envelope[f], c = envelope[f + 1];
    double curve = a - 2 * b + c;
    if (b < a || b < c || curve >= 0) return 0;
    return std::clamp(0.5 * (a - c) / curve, -0.5, 0.5);
}

}  // namespace

BeatTracker::Resampler::Resampler(int from, int to)
    : step_(static_cast<double>(from) / to), same_(from == to) {
    double cutoff = std::min(1.0, static_cast<double>(to) / from) * 0.95;  // of the input's Nyquist rate
    constexpr int kZeros = 8;
    half_ = kZeros / cutoff;
    auto tableSize = static_cast<std::size_t>(std::ceil(half_ * kTable)) + 2;
    filter_.resize(tableSize);
    for (std::size_t i = 0; i < tableSize; ++i) {
        double x = static_cast<double>(i) / kTable;
        double s = x == 0 ? 1 : std::sin(std::numbers::pi * cutoff * x) / (std::numbers::pi * cutoff * x);
        double w = x >= half_ ? 0 : 0.5 + 0.5 * std::cos(std::numbers::pi * x / half_);
        filter_[i] = static_cast<float>(cutoff * s * w);
    }
}

void BeatTracker::Resampler::Push(std::span<const float> in, std::vector<float>& out) {
    received_ += in.size();
    if (same_) {
        out.insert(out.end(), in.begin(), in.end());
        return;
    }
    pending_.insert(pending_.end(), in.begin(), in.end());
    Convert(false, out);
}

void BeatTracker::Resampler::Finish(std::vector<float>& out) {
    if (!same_) Convert(true, out);
}

// Every output sample whose filter window lies within what has been received (at the end, all that
// remain, the window cut at the last input sample); then the inputs no later output needs are dropped.
void BeatTracker::Resampler::Convert(bool last, std::vector<float>& out) {
    auto total = static_cast<std::size_t>(static_cast<double>(received_) / step_);
    auto lastInput = static_cast<long>(received_) - 1;
    auto held = static_cast<long>(base_ + pending_.size());
    for (; next_ < total; ++next_) {
        double t = static_cast<double>(next_) * step_;
        long first = std::max(0L, static_cast<long>(std::ceil(t - half_)));
        long end = static_cast<long>(std::floor(t + half_));
        if (!last && end >= held) break;
        end = std::min(end, lastInput);
        float sum = 0;
        for (long i = first; i <= end; ++i)
            sum += pending_[static_cast<std::size_t>(i - static_cast<long>(base_))] *
                   filter_[static_cast<std::size_t>(std::fabs(t - static_cast<double>(i)) * kTable + 0.5)];
        out.push_back(sum);
    }
    auto needed = static_cast<std::size_t>(
        std::max(0L, static_cast<long>(std::ceil(static_cast<double>(next_) * step_ - half_))));
    if (needed > base_) {
        std::size_t drop = std::min(needed - base_, pending_.size());
        pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(drop));
        base_ += drop;
    }
}

std::vector<float> BeatTracker::Resample(std::span<const float> in, int from, int to) {
    std::vector<float> out;
    Resampler resampler(from, to);
    resampler.Push(in, out);
    resampler.Finish(out);
    return out;
}

namespace {

constexpr std::size_t kGroups = kGroupEdges.size() + 1;
using Groups = std::array<std::vector<float>, kGroups>;

// The onset strength of every band group, each scaled to weigh the same whatever its loudness (a group
// with almost nothing in it stays small).
Groups GroupStrengths(std::span<const float> audio, const StageProgress& progress = {}) {
    std::vector<Band> bands = Bands();
    auto frames = static_cast<std::size_t>(static_cast<double>(audio.size()) / kHop) + 1;
    std::array<float, kFrame> window{};
    for (int i = 0; i < kFrame; ++i)
        window[i] = static_cast<float>(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / kFrame));
    float peak = 0;
    for (float s : audio) peak = std::max(peak, std::fabs(s));
    float gain = peak > 0 ? 1.0f / peak : 1.0f;

    // Log band magnitudes, frame by frame; a frame's time is its centre.
    std::size_t count = bands.size();
    std::vector<float> levels(frames * count);
    RealSpectrum spectrum;
    std::vector<float> frame(kFrame), magnitudes;
    for (std::size_t f = 0; f < frames; ++f) {
        Tick(progress, f, frames);
        auto start = static_cast<long>(std::lround(static_cast<double>(f) * kHop)) - kFrame / 2;
        for (int i = 0; i < kFrame; ++i) {
            long s = start + i;
            frame[i] = s >= 0 && s < static_cast<long>(audio.size())
                           ? audio[static_cast<std::size_t>(s)] * gain * window[i]
                           : 0;
        }
        spectrum.Magnitudes(frame.data(), magnitudes);
        for (std::size_t b = 0; b < count; ++b) {
            float sum = 0;
            for (int k = bands[b].from; k < bands[b].to; ++k) sum += magnitudes[k];
            levels[f * count + b] = std::log1p(10.0f * sum / static_cast<float>(bands[b].to - bands[b].from));
        }
    }

    // The rise of every band against the loudest of it and its neighbours a little earlier (so a note
    // bending in pitch is not heard as a new one), summed in groups.
    Groups groups;
    for (auto& g : groups) g.assign(frames, 0);
    for (std::size_t f = kFluxLag; f < frames; ++f) {
        const float* now = &levels[f * count];
        const float* before = &levels[(f - kFluxLag) * count];
        for (std::size_t b = 0; b < count; ++b) {
            float reference = before[b];
            if (b > 0) reference = std::max(reference, before[b - 1]);
            if (b + 1 < count) reference = std::max(reference, before[b + 1]);
            groups[bands[b].group][f] += std::max(0.0f, now[b] - reference);
        }
    }
    // Each group weighs the same whatever its loudness; a group with almost nothing in it stays small.
    std::array<double, kGroups> means{};
    double loudest = 0;
    for (std::size_t g = 0; g < kGroups; ++g) {
        means[g] = std::accumulate(groups[g].begin(), groups[g].end(), 0.0) / static_cast<double>(frames);
        loudest = std::max(loudest, means[g]);
    }
    for (std::size_t g = 0; g < kGroups; ++g) {
        auto weight = loudest > 0 ? static_cast<float>(1.0 / (means[g] + 0.25 * loudest)) : 0.0f;
        for (float& v : groups[g]) v *= weight;
    }
    return groups;
}

std::vector<float> Weighted(const Groups& groups, const std::array<float, kGroups>& weights) {
    std::vector<float> envelope(groups[0].size(), 0);
    float total = 0;
    for (float w : weights) total += w;
    for (std::size_t g = 0; g < kGroups; ++g)
        for (std::size_t f = 0; f < envelope.size(); ++f) envelope[f] += groups[g][f] * weights[g] / total;
    return envelope;
}

// `values` (the envelope or a part of it) against the envelope's level over a few seconds, so a quiet
// intro counts as much as a loud chorus. The level never falls below half the whole piece's: silence
// stays silent, and the decay of a last chord or a fade-out, whose own level falls with it, does not
// make its small ripples look like onsets (beats carried on past the music's end, at other places at
// every sample rate).
std::vector<float> RelativeTo(const std::vector<float>& values, const std::vector<float>& envelope) {
    std::vector<float> level = MovingMean(envelope, 3 * BeatTracker::kFramesPerSecond);
    double active = 0;
    std::size_t activeFrames = 0;
    for (float e : envelope)
        if (e > 0) active += e, ++activeFrames;
    auto floor =
        static_cast<float>(activeFrames ? kLevelFloor * active / static_cast<double>(activeFrames) : 1);
    std::vector<float> relative(values.size());
    for (std::size_t f = 0; f < values.size(); ++f) relative[f] = values[f] / std::max(level[f], floor);
    return relative;
}

// The strongest value of `envelope` within two frames (20 ms) of frame `at`: an onset's peak may lie a
// frame or two from where the beat grid puts it.
double PeakNear(const std::vector<float>& envelope, int at) {
    int from = std::max(0, at - 2), to = std::min(static_cast<int>(envelope.size()) - 1, at + 2);
    float peak = 0;
    for (int f = from; f <= to; ++f) peak = std::max(peak, envelope[f]);
    return peak;
}

// A band group's strength on each beat of a path, and their mean.
struct BeatStrengths {
    std::vector<double> each;
    double mean = 0;
};
BeatStrengths StrengthsOn(const std::vector<float>& group, const std::vector<int>& beats) {
    BeatStrengths s;
    for (int f : beats) s.each.push_back(PeakNear(group, f));
    s.mean = std::accumulate(s.each.begin(), s.each.end(), 0.0) / static_cast<double>(beats.size());
    return s;
}

// Whether a beat path runs at the music's fastest pulse and pairs its beats: in the band groups
// together, what sounds halfway between the beats is under kSubdivision of what sounds on them (no
// eighths between quarters, say), and the beats' strengths, group by group, differ less from those two
// beats later than from those three beats later (they group in twos, not in threes as in a waltz).
bool PairedPulse(const Groups& groups, const std::vector<int>& beats) {
    if (beats.size() < 8) return false;
    double on = 0, between = 0, twos = 0, threes = 0;
    for (const std::vector<float>& group : groups) {
        auto [strength, mean] = StrengthsOn(group, beats);
        if (mean <= 0) continue;
        on += mean;
        for (std::size_t i = 0; i + 1 < beats.size(); ++i)
            between += PeakNear(group, (beats[i] + beats[i + 1]) / 2) / static_cast<double>(beats.size() - 1);
        for (std::size_t i = 0; i + 3 < strength.size(); ++i) {
            twos += std::fabs(strength[i] - strength[i + 2]) / mean;
            threes += std::fabs(strength[i] - strength[i + 3]) / mean;
        }
    }
    return on > 0 && between < kSubdivision * on && twos < threes;
}

// The beat path moved by half a period: the points halfway between its beats, and one half a period
// beyond each end where the music still runs.
std::vector<int> HalfwayBetween(const std::vector<int>& beats, int frames) {
    std::vector<int> moved;
    if (beats.size() < 2) return beats;
    int before = beats[0] - (beats[1] - beats[0]) / 2;
    if (before >= 0) moved.push_back(before);
    for (std::size_t i = 0; i + 1 < beats.size(); ++i) moved.push_back((beats[i] + beats[i + 1]) / 2);
    std::size_t n = beats.size();
    int after = beats[n - 1] + (beats[n - 1] - beats[n - 2]) / 2;
    if (after < frames) moved.push_back(after);
    return moved;
}

// How much a path's alternate beats differ, beyond how much beats two apart do, in the band groups on
// average (each group against its mean strength on the path): high where the beats alternate strong
// and weak, about 0 where they do not.
double Alternation(const Groups& groups, const std::vector<int>& beats) {
    if (beats.size() < 3) return 0;
    double total = 0;
    for (const std::vector<float>& group : groups) {
        auto [strength, mean] = StrengthsOn(group, beats);
        if (mean <= 0) continue;
        double sum = 0;
        for (std::size_t i = 0; i + 2 < strength.size(); ++i)
            sum += std::fabs(strength[i] - strength[i + 1]) - std::fabs(strength[i] - strength[i + 2]);
        total += sum / static_cast<double>(strength.size() - 2) / mean;
    }
    return total / static_cast<double>(groups.size());
}

// Whether a beat path runs on the off-beat. The dynamic programme follows the summed envelope, and one
// loud part playing between the beats (off-beat chords, off-beat hi-hats, a bass anticipating the bar)
// can outweigh the rest of the music there. So the phase is put to a vote of the frequency regions:
// each band group votes for the beats or for the points halfway between them, by where its onsets are
// stronger on average, and the path is moved only when most groups (more than half) vote for halfway.
// A region's vote counts the same whatever its loudness, so the kick and bass (the lowest group) weigh
// as much as a loud chord part; a single region cannot move the beat alone. This is the consensus of
// several frequency ranges on the beat that multi-band trackers (one agent per range) rely on.
bool OnTheOffBeat(const Groups& groups, const std::vector<int>& beats) {
    if (beats.size() < 4) return false;
    int votes = 0;
    for (const std::vector<float>& group : groups) {
        double on = 0, between = 0;
        for (std::size_t i = 0; i + 1 < beats.size(); ++i) {
            on += PeakNear(group, beats[i]);
            between += PeakNear(group, (beats[i] + beats[i + 1]) / 2);
        }
        if (between > on) ++votes;
    }
    // Split evenly, the groups leave it to the accents: on the beat, alternate beats differ (the bar's
    // strong and weak beats, a kick and a snare), while a part on the off-beat sounds alike every time.
    if (2 * votes == static_cast<int>(groups.size()))
        return Alternation(groups, HalfwayBetween(beats, -1)) > Alternation(groups, beats);
    return 2 * votes > static_cast<int>(groups.size());
}

// The music ends at its last attack. What follows a last chord (its partials beating as they decay, a
// reverb's tail) makes small rises of the envelope, which against the level of so quiet a stretch can
// look like onsets, and the beat path may carry on through them: they differ with every rendering and
// sample rate, and a level made of them would go on past the music. So onsets after the last one that
// stands a share of the typical onset's strength are dropped, and beats after it too.
void EndAtTheLastAttack(BeatTracker::Analysis& analysis, const std::vector<float>& strengths) {
    if (strengths.empty()) return;
    std::vector<float> sorted(strengths);
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2), sorted.end());
    float typical = sorted[sorted.size() / 2];
    std::size_t last = strengths.size();
    while (last > 0 && strengths[last - 1] < kTailShare * typical) --last;
    if (last == 0) return;
    double end = analysis.onsets[last - 1];
    analysis.onsets.resize(last);
    std::erase_if(analysis.beats, [&](double beat) { return beat > end + kBeatTolerance; });
}

}  // namespace

std::vector<float> BeatTracker::OnsetStrength(std::span<const float> audio) {
    return Weighted(GroupStrengths(audio), {1, 1, 1, 1});
}

BeatTracker::Analysis BeatTracker::Analyse(std::span<const float> mono, int sampleRate,
                                           const std::function<void(double)>& progress) {
    return AnalyseAtAnalysisRate(Resample(mono, sampleRate, kAnalysisRate), progress);
}

BeatTracker::Analysis BeatTracker::AnalyseAtAnalysisRate(std::vector<float> audio,
                                                         const std::function<void(double)>& progress) {
    auto report = [&](double done) {
        if (progress) progress(done);
    };
    // Each stage's share of the whole analysis, about as long as it takes.
    auto stage = [&](double from, double to) -> StageProgress {
        if (!progress) return {};
        return [&progress, from, to](double done) { progress(from + (to - from) * done); };
    };
    Analysis analysis;
    report(0);
    Groups groups = GroupStrengths(audio, stage(0, 0.5));
    audio = {};  // the envelopes are all that is needed from here on
    std::vector<float> envelope = Weighted(groups, {1, 1, 1, 1});
    report(0.5);
    if (envelope.size() < static_cast<std::size_t>(2 * kLongestPeriod)) {
        report(1);
        return analysis;
    }

    std::vector<float> relative = RelativeTo(envelope, envelope);

    // The tempo, and its metrical level for the whole piece.
    std::vector<std::vector<float>> parts;
    for (const std::vector<float>& group : groups) parts.push_back(RelativeTo(group, envelope));
    TempoPath path(parts, stage(0.5, 0.75));
    std::vector<double> periods = path.Periods(1.0);
    double best = path.Score(periods, 1.0), chosen = 1.0;
    for (double scale : {0.5, 2.0, 2.0 / 3, 1.5}) {
        std::vector<double> scaled(periods);
        for (double& p : scaled) p *= scale;
        double score = path.Score(scaled, 1.0);
        if (score > best * 1.0) best = score, chosen = scale;
    }
    for (double& p : periods) p *= chosen;
    std::vector<double> tempo = path.PerFrame(periods, envelope.size());

    // A beat gains by how far the envelope stands above its level there.
    // The bass and the kick mark the beat more than the treble, which often plays between beats.
    std::vector<float> gain(relative.size());
    for (std::size_t f = 0; f < relative.size(); ++f) gain[f] = relative[f] - 1.0f;
    std::vector<int> beats = BeatPath(gain, tempo, stage(0.75, 0.95));
    // Octave check: where every other beat holds almost nothing, the path runs at twice the beat.
    auto salience = [&](const std::vector<int>& path, bool odd) {
        double sum = 0;
        int n = 0;
        for (std::size_t i = odd ? 1 : 0; i < path.size(); i += 2, ++n) sum += PeakNear(relative, path[i]);
        return n ? sum / n : 0.0;
    };
    double odd = salience(beats, true), even = salience(beats, false);
    double slowest = 60.0 * kFramesPerSecond / kLongestPeriod;
    double median = tempo[tempo.size() / 2];
    bool halve = std::min(odd, even) < kHalving * std::max(odd, even);
    // A fast pulse with nothing between its beats, paired, is the subdivision of a beat at half its
    // rate (a bass or kick on the beat, a chord on the off-beat between: the off-beat part sounds as
    // often and as loud as the beat, so periodicity alone cannot tell the levels apart).
    halve = halve || (60.0 * kFramesPerSecond / median > kFastestPulseBeat && PairedPulse(groups, beats));
    if (halve && 60.0 * kFramesPerSecond / (2 * median) >= slowest) {
        for (double& p : tempo) p *= 2;
        beats = BeatPath(gain, tempo, stage(0.95, 1));
    }
    if (OnTheOffBeat(groups, beats)) beats = HalfwayBetween(beats, static_cast<int>(envelope.size()));
    for (int f : beats) analysis.beats.push_back((f + SubFrame(envelope, f)) / kFramesPerSecond + kLatency);

    // Onsets: the envelope's peaks well above its level, at least 50 ms apart. The gap is counted in
    // whole frames: in seconds, five frames' 0.05 s came out a rounding below 0.05 at some frames, and
    // a last chord struck 50 ms after a small ripple was lost, and the beat on it with it.
    constexpr std::size_t kOnsetGap = kFramesPerSecond / 20;
    std::vector<float> strengths;  // the envelope at each onset
    std::size_t lastOnset = 0;
    for (std::size_t f = 3; f + 3 < relative.size(); ++f) {
        bool peak = true;
        for (std::size_t g = f - 3; g <= f + 3; ++g)
            peak = peak && (g == f || envelope[g] < envelope[f] || (g > f && envelope[g] <= envelope[f]));
        if (peak && relative[f] > 1.5f && (analysis.onsets.empty() || f - lastOnset >= kOnsetGap)) {
            analysis.onsets.push_back(static_cast<double>(f) / kFramesPerSecond + kLatency);
            strengths.push_back(envelope[f]);
            lastOnset = f;
        }
    }
    EndAtTheLastAttack(analysis, strengths);
    if (analysis.beats.size() >= 2) {
        std::vector<double> gaps;
        for (std::size_t i = 1; i < analysis.beats.size(); ++i)
            gaps.push_back(analysis.beats[i] - analysis.beats[i - 1]);
        std::nth_element(gaps.begin(), gaps.begin() + static_cast<long>(gaps.size() / 2), gaps.end());
        analysis.bpm = 60.0 / gaps[gaps.size() / 2];
    }
    report(1);
    return analysis;
}
