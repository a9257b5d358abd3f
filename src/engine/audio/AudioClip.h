#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

// A sound, shared by sources (std::shared_ptr). Either decoded in memory (interleaved float samples in
// [-1, 1]), decoded on demand (its frequency, channels and length are known from the file's header at
// once and the samples are decoded the first time they are asked for), or streamed: then only its
// length is known here and the host keeps the data behind an opaque handle (a music stream opened from
// a file, for example). Main thread only: a host that reads samples on its own thread calls
// LoadAudioData() on the main thread before it plays the clip.
class AudioClip : public Object {
public:
    // Decodes the interleaved samples of a clip decoded on demand; throws when it cannot.
    using SampleLoader = std::function<std::vector<float>()>;

    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);
    // A streamed clip of `length` seconds whose data only the host can reach.
    AudioClip(std::string name, float length, std::shared_ptr<void> hostHandle);
    // A clip of `sampleFrames` frames that `loader` decodes when its samples are first asked for.
    AudioClip(std::string name, int frequency, int channels, int sampleFrames, SampleLoader loader);

    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    // Sample frames (one per channel group); 0 for a streamed clip.
    int samples() const;
    // Seconds.
    float length() const;
    // The samples (samples() × channels() of them); decodes a clip decoded on demand first. Empty for a
    // streamed clip, after UnloadAudioData of a clip made from samples, and when decoding failed (an
    // error in the engine log says why).
    const std::vector<float>& data() const;
    bool streamed() const { return streamed_; }
    // Decodes the samples of a clip decoded on demand unless they are in memory; true when they are
    // (always for a clip made from samples that was not unloaded).
    bool LoadAudioData();
    // Frees the samples (or lets go of the host's handle); the clip keeps its length. A clip decoded on
    // demand decodes them again when next asked; any other clip plays silence from then on.
    bool UnloadAudioData();
    // The samples are in memory, or the host holds the data.
    bool loaded() const { return !data_.empty() || hostHandle_ != nullptr; }
    // Made with a SampleLoader.
    bool decodedOnDemand() const { return static_cast<bool>(loader_); }
    const std::shared_ptr<void>& hostHandle() const { return hostHandle_; }

protected:
    void ReleaseAsset() override { UnloadAudioData(); }

private:
    int frequency_;
    int channels_;
    int samples_;
    mutable std::vector<float> data_;
    bool streamed_ = false;
    float length_;
    std::shared_ptr<void> hostHandle_;
    SampleLoader loader_;
    // Decoding on demand failed once; it is not tried again every time the samples are asked for.
    mutable bool loadFailed_ = false;
};

}  // namespace Engine
