#pragma once
#include <map>

#include "engine/audio/AudioBackend.h"

namespace Engine {

// The backend of headless runs and tests: no sound, only positions. Each frame a playing voice moves by
// the real time elapsed × its pitch; at the clip's end it wraps when looping and ends otherwise. A voice
// started during a frame first moves in the next frame, as sound started at a frame begins from there.
class VirtualAudioBackend final : public AudioBackend {
public:
    VoiceId StartVoice(const std::shared_ptr<AudioClip>& clip, float position,
                       const VoiceSettings& settings) override;
    void StopVoice(VoiceId voice) override;
    void PauseVoice(VoiceId voice, bool paused) override;
    void SetVoicePosition(VoiceId voice, float seconds) override;
    void SetVoicePitch(VoiceId voice, float pitch) override;
    void SetVoiceVolume(VoiceId voice, float volume) override;
    void SetVoiceLoop(VoiceId voice, bool loop) override;
    float VoicePosition(VoiceId voice) const override;
    bool VoiceActive(VoiceId voice) const override;
    void Advance(double realSeconds) override;

    // What a listener would hear: the active voices and their settings.
    int activeVoiceCount() const { return static_cast<int>(voices_.size()); }
    const VoiceSettings* Settings(VoiceId voice) const;
    bool VoicePaused(VoiceId voice) const;

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0.0;
        VoiceSettings settings;
        bool paused = false;
        bool fresh = true;  // started since the last Advance
    };

    std::map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
};

}  // namespace Engine
