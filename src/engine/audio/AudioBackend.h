#pragma once
#include <cstdint>
#include <memory>

namespace Engine {

class AudioClip;

// What a host implements to make sound: voices, each playing one clip. Positions are in seconds of the
// clip. A voice that reaches its clip's end without looping ends by itself; an ended or stopped voice is
// no longer active and the backend may forget it.
class AudioBackend {
public:
    // 0 never names a voice.
    using VoiceId = std::uint32_t;

    struct VoiceSettings {
        float pitch = 1.0f;
        float volume = 1.0f;
        bool loop = false;
    };

    virtual ~AudioBackend() = default;

    // Starts `clip` at `position` seconds.
    virtual VoiceId StartVoice(const std::shared_ptr<AudioClip>& clip, float position,
                               const VoiceSettings& settings) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    virtual void PauseVoice(VoiceId voice, bool paused) = 0;
    virtual void SetVoicePosition(VoiceId voice, float seconds) = 0;
    virtual void SetVoicePitch(VoiceId voice, float pitch) = 0;
    virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
    virtual void SetVoiceLoop(VoiceId voice, bool loop) = 0;
    // The position now; 0 for a voice that is not active.
    virtual float VoicePosition(VoiceId voice) const = 0;
    // Started, and neither stopped nor run to its end. A paused voice is active.
    virtual bool VoiceActive(VoiceId voice) const = 0;
    // Once a frame, with the real (unscaled) time the frame took. A device that plays by itself ignores it.
    virtual void Advance(double /*realSeconds*/) {}
    // How long mixed sound waits in the device before it is heard, as the device reports it. Voice
    // positions already allow for it.
    virtual double OutputLatency() const { return 0.0; }
};

// The voice `voice` in a backend's table of voices (a map from the ids), or null: const for a const table.
template <class VoiceTable>
auto* FindVoice(VoiceTable& voices, AudioBackend::VoiceId voice) {
    auto it = voices.find(voice);
    return it == voices.end() ? nullptr : &it->second;
}

}  // namespace Engine
