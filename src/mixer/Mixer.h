#pragma once
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "engine/audio/AudioBackend.h"

namespace Mixing {

// The engine's audio backend on a sound device: every voice mixed in float into interleaved stereo,
// resampled by its pitch (and its clip's rate) with linear interpolation, at its volume, looping or
// not. The device's thread calls Mix; the game's thread drives the voices. A voice's position is what
// has been heard: what was mixed, less the device's buffer still to be played, following the clock
// between two buffers.
class Mixer final : public Engine::AudioBackend {
public:
    // Seconds of a monotonic clock.
    using TimeSource = std::function<double()>;

    explicit Mixer(int sampleRate, TimeSource now = {});

    int sampleRate() const { return sampleRate_; }
    // How long mixed sound waits in the device before it is heard.
    void SetLatency(double seconds);

    // Fills `frames` stereo frames (2 × frames floats), clipped to [-1, 1].
    void Mix(float* out, int frames);

    VoiceId StartVoice(const std::shared_ptr<Engine::AudioClip>& clip, float position,
                       const VoiceSettings& settings) override;
    void StopVoice(VoiceId voice) override;
    void PauseVoice(VoiceId voice, bool paused) override;
    void SetVoicePosition(VoiceId voice, float seconds) override;
    void SetVoicePitch(VoiceId voice, float pitch) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoiceLoop(VoiceId voice, bool loop) override;
    float VoicePosition(VoiceId voice) const override;
    bool VoiceActive(VoiceId voice) const override;
    // Forgets the voices that have been heard to their end.
    void Advance(double realSeconds) override;
    double OutputLatency() const override;

    int activeVoiceCount() const;

private:
    struct Voice {
        std::shared_ptr<Engine::AudioClip> clip;
        VoiceSettings settings;
        bool paused = false;
        // Read position in clip frames, and the same without wrapping (loops add up).
        double read = 0.0;
        double played = 0.0;
        // The frames already heard for sure: where the voice was started or set, or reported last.
        mutable double heardFloor = 0.0;
        // Set by each buffer: when it was mixed and where the voice stood at its start.
        bool mixed = false;
        double anchorTime = 0.0;
        double anchorPlayed = 0.0;
        double anchorRate = 0.0;  // clip frames a second
        // Ran off the clip's end while mixing; heard to the end at endTime.
        bool ended = false;
        double endTime = 0.0;
    };

    double ClipRate(const Voice& v) const;
    double ClipFrames(const Voice& v) const;
    double HeardFrames(const Voice& v, double now) const;
    // Adds the voice into `out`; false when it ran off its clip's end.
    bool MixVoice(Voice& v, float* out, int frames, double bufferTime);

    const int sampleRate_;
    TimeSource now_;
    double latency_ = 0.0;
    mutable std::mutex mutex_;
    std::map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
};

}  // namespace Mixing
