#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

// Decoded sound: interleaved float samples in [-1, 1]. Shared by sources (std::shared_ptr).
class AudioClip : public Object {
public:
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);

    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames (one per channel group).
    int samples() const;
    // Seconds.
    float length() const;
    const std::vector<float>& data() const { return data_; }

protected:
    void ReleaseAsset() override { std::vector<float>().swap(data_); }

private:
    int frequency_;
    int channels_;
    std::vector<float> data_;
};

}  // namespace Engine
