/*
 * Keeps a table of voices, adds them into the device's buffer and works out how much of each has
 * been heard. For each voice neither paused nor ended, Mix calls MixVoice, which leaves an anchor
 * of time, position and rate; HeardFrames extrapolates from it between buffers. A voice that runs
 * off its clip stays in the table until its endTime has passed and Advance drops it. One mutex
 * guards the voices and the latency; the private helpers do not lock it and rely on their callers
 * holding it.
 */
#include "mixer/Mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Mixing {

namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// A rate of zero or less becomes 48000, because MixVoice divides by it.
Mixer::Mixer(int sampleRate, TimeSource now)
    : sampleRate_(sampleRate > 0 ? sampleRate : 48000), now_(std::move(now)) {
    if (!now_) now_ = SteadySeconds;
}

void Mixer::SetLatency(double seconds) {
    std::lock_guard lock(mutex_);
    latency_ = std::max(0.0, seconds);
}

double Mixer::OutputLatency() const {
    std::lock_guard lock(mutex_);
    return latency_;
}

double Mixer::ClipRate(const Voice& v) const {
    return v.clip->frequency() > 0 ? v.clip->frequency() : sampleRate_;
}

double Mixer::ClipFrames(const Voice& v) const {
    // A streamed clip has no frames here: it plays silence for its length.
    return v.clip->samples() > 0 ? v.clip->samples() : std::floor(v.clip->length() * ClipRate(v));
}

Engine::AudioBackend::VoiceId Mixer::StartVoice(const std::shared_ptr<Engine::AudioClip>& clip,
                                                float position, const VoiceSettings& settings) {
    // 0 can stand for no voice because nextId_ starts at 1.
    if (!clip) return 0;
    std::lock_guard lock(mutex_);
    VoiceId id = nextId_++;
    Voice v;
    v.clip = clip;
    v.settings = settings;
    v.read = v.played = v.heardFloor = std::clamp(position * ClipRate(v), 0.0, ClipFrames(v));
    voices_.emplace(id, std::move(v));
    return id;
}

void Mixer::StopVoice(VoiceId voice) {
    std::lock_guard lock(mutex_);
    voices_.erase(voice);
}

void Mixer::PauseVoice(VoiceId voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Engine::FindVoice(voices_, voice)) v->paused = paused;
}

void Mixer::SetVoicePosition(VoiceId voice, float seconds) {
    std::lock_guard lock(mutex_);
    Voice* v = Engine::FindVoice(voices_, voice);
    if (!v) return;
    v->read = v->played = v->heardFloor = std::clamp(seconds * ClipRate(*v), 0.0, ClipFrames(*v));
    // Without its anchor the voice reports the new position until the next buffer. Clearing ended
    // puts a voice that ran out, but is not yet dropped, back into the mix.
    v->mixed = v->ended = false;
}

void Mixer::SetVoicePitch(VoiceId voice, float pitch) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Engine::FindVoice(voices_, voice)) v->settings.pitch = pitch;
}

void Mixer::SetVoiceVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Engine::FindVoice(voices_, voice)) v->settings.volume = volume;
}

void Mixer::SetVoiceLoop(VoiceId voice, bool loop) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Engine::FindVoice(voices_, voice)) v->settings.loop = loop;
}

double Mixer::HeardFrames(const Voice& v, double now) const {
    if (!v.mixed) return v.heardFloor;
    // For a buffer mixed at 10.00 s from frame 44100, at rate 44100 and latency 0.05, the answer
    // at 10.01 s is 44100 - 0.04 × 44100 = 42336.
    double heard = v.anchorPlayed + (now - v.anchorTime - latency_) * v.anchorRate;
    // Never past what was mixed, never back before what was reported.
    double lo = std::min(v.heardFloor, v.played), hi = std::max(v.heardFloor, v.played);
    // The bounds come from min and max because a negative pitch takes played below heardFloor, and
    // clamp needs them in order.
    heard = std::clamp(heard, lo, hi);
    // This writes through a const reference, so even a position query needs the mutex.
    v.heardFloor = heard;
    return heard;
}

float Mixer::VoicePosition(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Engine::FindVoice(voices_, voice);
    if (!v) return 0.0f;
    double frames = HeardFrames(*v, now_());
    double length = ClipFrames(*v);
    if (v->settings.loop && length > 0.0) {
        // The count runs on through loops and is folded back here: at length 1000, 2300 gives 300.
        // fmod keeps the sign, so -300 needs the length added to give 700.
        frames = std::fmod(frames, length);
        if (frames < 0.0) frames += length;
    } else {
        frames = std::clamp(frames, 0.0, length);
    }
    return static_cast<float>(frames / ClipRate(*v));
}

bool Mixer::VoiceActive(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Engine::FindVoice(voices_, voice);
    return v && (!v->ended || now_() < v->endTime);
}

// The elapsed time passed in is ignored: endTime was taken from the mixer's own clock and must be
// compared with it.
void Mixer::Advance(double) {
    std::lock_guard lock(mutex_);
    double now = now_();
    std::erase_if(voices_,
                  [now](const auto& entry) { return entry.second.ended && now >= entry.second.endTime; });
}

int Mixer::activeVoiceCount() const {
    std::lock_guard lock(mutex_);
    double now = now_();
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [now](const auto& e) {
        return !e.second.ended || now < e.second.endTime;
    }));
}

bool Mixer::MixVoice(Voice& v, float* out, int frames, double bufferTime) {
    const double length = ClipFrames(v);
    // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz device advances
    // 0.91875.
    const double step = v.settings.pitch * ClipRate(v) / sampleRate_;
    v.mixed = true;
    v.anchorTime = bufferTime;
    v.anchorPlayed = v.played;
    v.anchorRate = v.settings.pitch * ClipRate(v);
    // An empty clip ends at once, even when looping, as there is no length to wrap by.
    if (length <= 0.0) return false;

    const std::vector<float>& data = v.clip->data();
    const int channels = v.clip->channels();
    const auto available = static_cast<long>(data.size() / channels);
    const float volume = v.settings.volume;
    const bool loop = v.settings.loop;
    const auto last = static_cast<long>(length) - 1;
    auto sample = [&](long frame, int channel) {
        // The frame after the last is needed for interpolation: a loop blends into frame 0,
        // otherwise the last frame is held.
        if (frame > last) frame = loop ? 0 : last;
        return frame >= 0 && frame < available ? data[frame * channels + channel] : 0.0f;
    };
    // A mono clip feeds both sides from channel 0; channels past the second are not mixed.
    const int right = channels > 1 ? 1 : 0;
    for (int i = 0; i < frames; ++i) {
        if (v.read >= length || v.read < 0.0) {
            if (!loop) {
                // The end falls i frames into this buffer and is heard a latency later: i = 480 at
                // 48000 Hz adds 10 ms.
                v.endTime = bufferTime + latency_ + static_cast<double>(i) / sampleRate_;
                return false;
            }
            // fmod keeps the fraction, so loops do not drift, and copes with a step longer than
            // the clip.
            v.read = std::fmod(v.read, length);
            if (v.read < 0.0) v.read += length;
        }
        auto index = static_cast<long>(v.read);
        auto frac = static_cast<float>(v.read - index);
        float l0, l1, r0, r1;
        if (index >= 0 && index < last && index + 1 < available) {
            const float* p = &data[index * channels];
            l0 = p[0], l1 = p[channels], r0 = p[right], r1 = p[channels + right];
        } else {  // the clip's last frame, or past the decoded samples
            l0 = sample(index, 0), l1 = sample(index + 1, 0);
            r0 = sample(index, right), r1 = sample(index + 1, right);
        }
        out[2 * i] += (l0 + (l1 - l0) * frac) * volume;
        out[2 * i + 1] += (r0 + (r1 - r0) * frac) * volume;
        v.read += step;
        // Unlike read, this is never wrapped, which lets HeardFrames clamp against it across
        // loops.
        v.played += step;
    }
    return true;
}

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    std::lock_guard lock(mutex_);
    double now = now_();
    for (auto& [id, v] : voices_) {
        // A paused voice keeps its last anchor, so its heard position runs on through what was
        // already mixed and stops at played.
        if (v.paused || v.ended) continue;
        if (!MixVoice(v, out, frames, now)) v.ended = true;
    }
    // Clipped only after all voices are summed: 0.8 + 0.6 - 0.5 gives 0.9, while clipping along
    // the way would give 0.5.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace Mixing
