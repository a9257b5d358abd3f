/*
 * Simulates playback with a map of voices whose positions are moved by arithmetic. Starting a
 * voice adds an entry, and stopping it or reaching the clip's end erases it, so being in the map
 * is what makes a voice active. Setters ignore an id that is gone.
 */
#include "engine/audio/VirtualAudioBackend.h"

#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Engine {

AudioBackend::VoiceId VirtualAudioBackend::StartVoice(const std::shared_ptr<AudioClip>& clip, float position,
                                                      const VoiceSettings& settings) {
    if (!clip) return 0;
    // Ids count up from 1, which leaves 0 for a refused start.
    VoiceId id = nextId_++;
    voices_[id] = Voice{clip, position, settings, false, true};
    return id;
}

void VirtualAudioBackend::StopVoice(VoiceId voice) {
    voices_.erase(voice);
}

void VirtualAudioBackend::PauseVoice(VoiceId voice, bool paused) {
    if (Voice* v = FindVoice(voices_, voice)) v->paused = paused;
}

void VirtualAudioBackend::SetVoicePosition(VoiceId voice, float seconds) {
    if (Voice* v = FindVoice(voices_, voice)) v->position = seconds;
}

void VirtualAudioBackend::SetVoicePitch(VoiceId voice, float pitch) {
    if (Voice* v = FindVoice(voices_, voice)) v->settings.pitch = pitch;
}

void VirtualAudioBackend::SetVoiceVolume(VoiceId voice, float volume) {
    if (Voice* v = FindVoice(voices_, voice)) v->settings.volume = volume;
}

void VirtualAudioBackend::SetVoiceLoop(VoiceId voice, bool loop) {
    if (Voice* v = FindVoice(voices_, voice)) v->settings.loop = loop;
}

float VirtualAudioBackend::VoicePosition(VoiceId voice) const {
    const Voice* v = FindVoice(voices_, voice);
    return v ? static_cast<float>(v->position) : 0.0f;
}

bool VirtualAudioBackend::VoiceActive(VoiceId voice) const {
    return FindVoice(voices_, voice) != nullptr;
}

// The pointer leads into the map entry: it stays valid while other voices come and go, until this
// one is erased.
const AudioBackend::VoiceSettings* VirtualAudioBackend::Settings(VoiceId voice) const {
    const Voice* v = FindVoice(voices_, voice);
    return v ? &v->settings : nullptr;
}

bool VirtualAudioBackend::VoicePaused(VoiceId voice) const {
    const Voice* v = FindVoice(voices_, voice);
    return v && v->paused;
}

void VirtualAudioBackend::Advance(double realSeconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (v.fresh || v.paused) {
            // Cleared for a paused voice too, so one paused in its first frame moves at the first
            // Advance after it resumes.
            v.fresh = false;
            ++it;
            continue;
        }
        const double length = v.clip->length();
        v.position += realSeconds * v.settings.pitch;
        bool ended = false;
        if (v.settings.loop && length > 0.0) {
            // fmod keeps the sign: with a length of 4, 9 becomes 1, while -1 stays -1 and needs
            // the length added to give 3.
            v.position = std::fmod(v.position, length);
            if (v.position < 0.0) v.position += length;  // played backwards past the start
        } else {
            // A looping clip of zero length also ends here, as fmod by zero would give NaN.
            ended = v.position >= length || v.position < 0.0;
        }
        it = ended ? voices_.erase(it) : std::next(it);
    }
}

}  // namespace Engine
