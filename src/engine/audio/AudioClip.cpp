#include "engine/audio/AudioClip.h"

namespace Engine {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : Object(std::move(name)),
      frequency_(frequency),
      channels_(channels < 1 ? 1 : channels),
      samples_(static_cast<int>(samples.size()) / channels_),
      data_(std::move(samples)),
      length_(frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.0f) {}

AudioClip::AudioClip(std::string name, float length, std::shared_ptr<void> hostHandle)
    : Object(std::move(name)),
      frequency_(0),
      channels_(1),
      samples_(0),
      streamed_(true),
      length_(length > 0.0f ? length : 0.0f),
      hostHandle_(std::move(hostHandle)) {}

int AudioClip::samples() const {
    return samples_;
}

float AudioClip::length() const {
    return length_;
}

bool AudioClip::UnloadAudioData() {
    std::vector<float>().swap(data_);
    hostHandle_.reset();
    return true;
}

}  // namespace Engine
