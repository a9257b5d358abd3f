#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

// A sound, shared by sources (std::shared_ptr). Either decoded in memory (interleaved float samples in
// [-1, 1]) or streamed: then only its length is known here and the host keeps the data behind an opaque
// handle (a music stream opened from a file, for example).
class AudioClip : public Object {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);
    // A streamed clip of `length` seconds whose data only the host can reach.
    AudioClip(std::string name, float length, std::shared_ptr<void> hostHandle);

    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames (one per channel group); 0 for a streamed clip.
    int samples() const;
    // Seconds.
    float length() const;
    const std::vector<float>& data() const { return data_; }
    bool streamed() const { return streamed_; }
    // Frees the samples (or lets go of the host's handle); the clip keeps its length but plays silence.
    bool UnloadAudioData();
    bool loaded() const { return !data_.empty() || hostHandle_ != nullptr; }
    const std::shared_ptr<void>& hostHandle() const { return hostHandle_; }

protected:
    void ReleaseAsset() override { UnloadAudioData(); }

private:
    int frequency_;
    int channels_;
    int samples_;
    std::vector<float> data_;
    bool streamed_ = false;
    float length_;
    std::shared_ptr<void> hostHandle_;
};

}  // namespace Engine
