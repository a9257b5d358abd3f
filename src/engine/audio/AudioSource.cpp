/*
 * Turns the source's settings into calls on backend voices: one voice for the clip and one for
 * each one-shot. Changes of pitch, volume and pause go through ForEachVoice so that they reach
 * both kinds, while loop and position concern the clip's voice only. The backend decides when a
 * voice has ended; the source asks it, and forgets ended voices in DropEndedOneShots. The backend
 * is looked up on each use, so no reference to it is kept here.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/math/Mathf.h"

namespace Engine {

AudioBackend& AudioSource::backend() const {
    return Runtime::Current().System<AudioSystem>().backend();
}

void AudioSource::Attached() {
    Runtime::Current().System<AudioSystem>().Register(*this);
}

void AudioSource::Detaching() {
    Stop();
    Runtime::Current().System<AudioSystem>().Unregister(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::voiceActive() const {
    // An ended voice keeps its id here until DropEndedOneShots runs, so a nonzero id alone does
    // not mean it is active.
    return voice_ != 0 && backend().VoiceActive(voice_);
}

bool AudioSource::CanPlay() const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarning("Can not play a disabled audio source");
    return false;
}

template <class F>
void AudioSource::ForEachVoice(F&& apply) {
    AudioBackend& b = backend();
    if (voice_) apply(b, voice_, 1.0f);
    for (const OneShot& shot : oneShots_) apply(b, shot.voice, shot.volumeScale);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::Play() {
    if (!clip_ || !CanPlay()) return;
    // Read before the old voice is stopped, since time() asks that voice. Playing at 2.5 restarts
    // at 0, paused at 2.5 goes on from 2.5, and with no active voice startTime_ is used.
    float from = voiceActive() && !paused_ ? 0.0f : time();
    if (voice_) backend().StopVoice(voice_);
    voice_ = backend().StartVoice(clip_, from, {pitch_, heardVolume(1.0f), loop_});
    // The set position serves one Play; when this voice has ended, time() reads 0 again.
    startTime_ = 0.0f;
    paused_ = false;
}

void AudioSource::Pause() {
    if (paused_ || (!voiceActive() && oneShots_.empty())) return;
    paused_ = true;
    ForEachVoice([](AudioBackend& b, AudioBackend::VoiceId v, float) { b.PauseVoice(v, true); });
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    ForEachVoice([](AudioBackend& b, AudioBackend::VoiceId v, float) { b.PauseVoice(v, false); });
}

void AudioSource::Stop() {
    // The voices are stopped before their ids are dropped, as the ids are the only way to reach
    // them.
    ForEachVoice([](AudioBackend& b, AudioBackend::VoiceId v, float) { b.StopVoice(v); });
    voice_ = 0;
    oneShots_.clear();
    startTime_ = 0.0f;
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    return !paused_ && voiceActive();
}

bool AudioSource::isPaused() const {
    return paused_ && voiceActive();
}

float AudioSource::time() const {
    return voiceActive() ? backend().VoicePosition(voice_) : startTime_;
}

void AudioSource::SetTime(float seconds) {
    float length = clip_ ? clip_->length() : 0.0f;
    // Without a clip the length is 0, so every position becomes 0.
    seconds = Mathf::Clamp(seconds, 0.0f, length);
    if (voiceActive())
        backend().SetVoicePosition(voice_, seconds);
    else
        startTime_ = seconds;
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (voice_) backend().SetVoiceLoop(voice_, loop);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = Mathf::Clamp(pitch, -3.0f, 3.0f);
    ForEachVoice([this](AudioBackend& b, AudioBackend::VoiceId v, float) { b.SetVoicePitch(v, pitch_); });
}

void AudioSource::SetVolume(float volume) {
    volume_ = Mathf::Clamp01(volume);
    ForEachVoice([this](AudioBackend& b, AudioBackend::VoiceId v, float scale) {
        b.SetVoiceVolume(v, heardVolume(scale));
    });
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    // volume_ is already clamped and stays as it is; the call only sends the heard volumes again,
    // so unmuting restores the old level.
    SetVolume(volume_);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) {
        Debug::LogWarning("PlayOneShot was called with a null AudioClip");
        return;
    }
    if (!CanPlay()) return;
    AudioBackend::VoiceId v = backend().StartVoice(clip, 0.0f, {pitch_, heardVolume(volumeScale), false});
    // Held back on a paused source, so that UnPause starts it with the others.
    if (paused_) backend().PauseVoice(v, true);
    // The scale is kept because SetVolume recomputes each voice: scale 0.5 at volume 0.8 is heard
    // at 0.4.
    oneShots_.push_back({v, volumeScale});
}

std::vector<AudioBackend::VoiceId> AudioSource::oneShotVoices() const {
    std::vector<AudioBackend::VoiceId> voices;
    for (const OneShot& shot : oneShots_) voices.push_back(shot.voice);
    return voices;
}

void AudioSource::DropEndedOneShots() {
    AudioBackend& b = backend();
    std::erase_if(oneShots_, [&](const OneShot& shot) { return !b.VoiceActive(shot.voice); });
    if (voice_ && !b.VoiceActive(voice_)) {
        voice_ = 0;
        paused_ = false;
    }
}

}  // namespace Engine
