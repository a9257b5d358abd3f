#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/VirtualAudioBackend.h"

namespace Engine {

AudioSystem::AudioSystem() : backend_(std::make_unique<VirtualAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    for (AudioSource* source : sources_) source->Stop();
    backend_ = std::move(backend);
}

void AudioSystem::AfterRoutines() {
    backend_->Advance(Runtime::Current().unscaledDeltaTime());
    for (AudioSource* source : sources_) source->DropEndedOneShots();
}

void AudioSystem::Register(AudioSource& source) {
    sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase(sources_, &source);
}

}  // namespace Engine
