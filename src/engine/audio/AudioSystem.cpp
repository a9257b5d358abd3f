/*
 * Owns the backend and drives the registered sources once a frame; a virtual backend is in place
 * from construction, so sources can always call one.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/VirtualAudioBackend.h"

namespace Engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<VirtualAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    // Voice ids belong to the backend that issued them, so sources stop while the old one is still
    // installed.
    sources_.ForEach([](AudioSource& source) { source.Stop(); });
    backend_ = std::move(backend);
}

void AudioSystem::AfterRoutines() {
    backend_->Advance(Runtime::Current().unscaledDeltaTime());
    sources_.ForEach([](AudioSource& source) { source.DropEndedOneShots(); });
}

void AudioSystem::Register(AudioSource& source) {
    sources_.Add(source);
}

void AudioSystem::Unregister(AudioSource& source) {
    sources_.Remove(source);
}

}  // namespace Engine
