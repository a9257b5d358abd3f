#include "engine/audio/AudioClip.h"

namespace Engine {

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : Object(std::move(name)),
      frequency_(frequency),
      channels_(channels < 1 ? 1 : channels),
      data_(std::move(samples)) {}

int AudioClip::samples() const {
    return static_cast<int>(data_.size()) / channels_;
}

float AudioClip::length() const {
    return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0.0f;
}

}  // namespace Engine
