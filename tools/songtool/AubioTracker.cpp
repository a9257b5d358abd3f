/*
 * Runs aubio's tempo and onset detectors side by side over one channel of samples. The music is
 * fed in hops of fixed length through one shared input buffer, and each hop may add a beat and an
 * onset, timed in seconds. The tempo is read after the last hop, when the detector has heard
 * everything.
 */
#include "AubioTracker.h"

#include <aubio/aubio.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

// About 12 ms per hop and twice that per window whatever the rate (512 and 1024 samples at 44.1 kHz):
// the tracker's delay compensation is tuned for hops of this length.
uint_t HopFor(int sampleRate) {
    // Doubles up to the largest power of two within a 64th of the rate, never below 64: 44100 / 64
    // is 689, which gives 512, and 96000 gives 1024.
    uint_t hop = 64;
    while (hop * 2 <= static_cast<uint_t>(sampleRate) / 64) hop *= 2;
    return hop;
}

// The free function is part of the type, so the pointer carries no deleter of its own and null is
// never freed.
template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

}  // namespace

AubioTracker::Analysis AubioTracker::Analyse(std::span<const float> mono, int sampleRate,
                                             const std::function<void(double)>& progress) {
    auto rate = static_cast<uint_t>(sampleRate);
    const uint_t kHop = HopFor(sampleRate), kWindow = 2 * kHop;
    Owned<aubio_tempo_t, del_aubio_tempo> tempo(new_aubio_tempo("default", kWindow, kHop, rate));
    Owned<aubio_onset_t, del_aubio_onset> onset(new_aubio_onset("default", kWindow, kHop, rate));
    Owned<fvec_t, del_fvec> in(new_fvec(kHop)), beat(new_fvec(1)), hit(new_fvec(1));
    if (!tempo || !onset || !in || !beat || !hit) throw std::runtime_error("cannot start the beat tracker");
    // Onsets less than 50 ms after the previous one are dropped.
    aubio_onset_set_minioi_ms(onset.get(), 50);

    Analysis analysis;
    // Rounded up so the tail is heard: 1300 samples at a hop of 512 make 3 hops.
    std::size_t hops = (mono.size() + kHop - 1) / kHop;
    std::size_t every = std::max<std::size_t>(hops / 100, 1);
    for (std::size_t h = 0; h < hops; ++h) {
        std::size_t from = h * kHop, count = std::min<std::size_t>(kHop, mono.size() - from);
        // Clears the previous hop first, so a short last one is padded with silence; in that
        // example it holds 276 samples.
        std::fill(in->data, in->data + kHop, 0.0f);
        std::copy_n(mono.data() + from, count, in->data);
        aubio_tempo_do(tempo.get(), in.get(), beat.get());
        if (beat->data[0] != 0) analysis.beats.push_back(aubio_tempo_get_last_s(tempo.get()));
        aubio_onset_do(onset.get(), in.get(), hit.get());
        if (hit->data[0] != 0) analysis.onsets.push_back(aubio_onset_get_last_s(onset.get()));
        if (progress && h % every == 0) progress(static_cast<double>(h) / hops);
    }
    analysis.bpm = aubio_tempo_get_bpm(tempo.get());
    if (progress) progress(1.0);
    return analysis;
}
