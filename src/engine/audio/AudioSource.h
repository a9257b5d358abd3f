#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"

namespace Engine {

class AudioClip;

// Plays a clip through the runtime's audio backend, plus any number of one-shots over it.
// Play starts the clip at time(): 0 after Stop or a clip change, the position set with SetTime while
// stopped, or where a pause left it; Play on a playing source restarts from the beginning.
// A disabled source is silent: disabling stops it, and enabling plays it again when playOnAwake is set.
class AudioSource final : public Behaviour {
public:
    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Stops the source (its one-shots too) and rewinds it.
    void SetClip(std::shared_ptr<AudioClip> clip);

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // The clip is playing (not paused, not stopped, not run to its end).
    bool isPlaying() const;
    bool isPaused() const;

    // Position in the clip, in seconds. A set position is clamped to the clip's length.
    float time() const;
    void SetTime(float seconds);

    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    // Playback rate: 0.5 plays at half speed, an octave lower. Clamped to [-3, 3].
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);
    // Clamped to [0, 1].
    float volume() const { return volume_; }
    void SetVolume(float volume);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Plays `clip` once at volume × volumeScale, over whatever the source plays; Pause and Stop act on
    // it too.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // The backend's id of the clip's voice, 0 when none (hosts and tests).
    AudioBackend::VoiceId voice() const { return voice_; }
    std::vector<AudioBackend::VoiceId> oneShotVoices() const;

    // Internal: called by the audio system each frame.
    void DropEndedOneShots();

    void OnEnable() override;
    void OnDisable() override;

protected:
    void Attached() override;
    void Detaching() override;

private:
    struct OneShot {
        AudioBackend::VoiceId voice;
        float volumeScale;
    };

    AudioBackend& backend() const;
    bool voiceActive() const;
    bool CanPlay() const;
    float heardVolume(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    template <class F>
    void ForEachVoice(F&& apply);

    std::shared_ptr<AudioClip> clip_;
    AudioBackend::VoiceId voice_ = 0;
    std::vector<OneShot> oneShots_;
    float startTime_ = 0.0f;  // where the next Play starts while no voice exists
    bool paused_ = false;
    bool loop_ = false;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool playOnAwake_ = true;
};

}  // namespace Engine
