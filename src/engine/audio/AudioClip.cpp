/*
 * Holds a sound's samples or the host's handle to them, with the length fixed at construction so
 * that unloading leaves it alone. The samples are handed out by data(), which runs the loader when
 * they are missing and keeps the result. LoadAudioData is that same read turned into a yes or no.
 */
#include "engine/audio/AudioClip.h"

#include <exception>

#include "engine/core/Debug.h"

namespace Engine {

namespace {

float Seconds(int frames, int frequency) {
    // Divided in double because a float cannot hold every frame count above 16777216. 66150 frames
    // at 44100 give 1.5.
    return frequency > 0 ? static_cast<float>(static_cast<double>(frames) / frequency) : 0.0f;
}

}  // namespace

AudioClip::AudioClip(std::string name, int frequency, int channels, std::vector<float> samples)
    : Object(std::move(name)),
      frequency_(frequency),
      channels_(channels < 1 ? 1 : channels),
      samples_(static_cast<int>(samples.size()) / channels_),
      data_(std::move(samples)),
      length_(Seconds(samples_, frequency_)) {}

AudioClip::AudioClip(std::string name, float length, std::shared_ptr<void> hostHandle)
    : Object(std::move(name)),
      frequency_(0),
      channels_(1),
      samples_(0),
      streamed_(true),
      length_(length > 0.0f ? length : 0.0f),
      hostHandle_(std::move(hostHandle)) {}

AudioClip::AudioClip(std::string name, int frequency, int channels, int sampleFrames, SampleLoader loader)
    : Object(std::move(name)),
      frequency_(frequency),
      channels_(channels < 1 ? 1 : channels),
      samples_(sampleFrames < 0 ? 0 : sampleFrames),
      length_(Seconds(samples_, frequency_)),
      loader_(std::move(loader)) {}

int AudioClip::samples() const {
    return samples_;
}

float AudioClip::length() const {
    return length_;
}

const std::vector<float>& AudioClip::data() const {
    if (data_.empty() && loader_ && !loadFailed_ && samples_ > 0) {
        try {
            data_ = loader_();
            // The header's length is the clip's length: a body that ends early plays silence to the end.
            data_.resize(static_cast<std::size_t>(samples_) * static_cast<std::size_t>(channels_));
        } catch (const std::exception& e) {
            loadFailed_ = true;
            data_.clear();
            Debug::LogError("AudioClip " + name() + ": cannot decode the samples: " + e.what());
        }
    }
    return data_;
}

bool AudioClip::LoadAudioData() {
    return !data().empty() || hostHandle_ != nullptr;
}

bool AudioClip::UnloadAudioData() {
    // Swapping with an empty vector gives up the memory, where clear() would keep the capacity.
    // loadFailed_ stays set, so an unload does not bring a failed loader back.
    std::vector<float>().swap(data_);
    hostHandle_.reset();
    return true;
}

}  // namespace Engine
