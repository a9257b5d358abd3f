#pragma once
#include <cstdint>
#include <string>

namespace Mixing {
class Mixer;
}

namespace Desktop {

// The SDL audio device, playing what a mixer mixes: 32-bit float stereo at the device's rate. The mixer
// must outlive the device.
class AudioDevice {
public:
    // Opens the default device; opened() tells whether it worked (error() says why not).
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool opened() const { return device_ != 0; }
    const std::string& error() const { return error_; }
    int sampleRate() const { return sampleRate_; }
    // Seconds of sound one device buffer holds.
    double bufferSeconds() const { return bufferSeconds_; }

    // Starts playing `mixer`'s output (which must run at sampleRate()).
    void Start(Mixing::Mixer& mixer);
    void Pause(bool paused);

private:
    static void Callback(void* user, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    Mixing::Mixer* mixer_ = nullptr;
    int sampleRate_ = 48000;
    double bufferSeconds_ = 0.0;
    std::string error_;
};

}  // namespace Desktop
