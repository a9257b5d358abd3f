#pragma once
#include <vector>

namespace Web {

// The page's sound: a Web Audio context whose script-processor node asks a mix function for each
// buffer, on the page's main thread, between frames. `mix` fills `frames` interleaved stereo floats and
// is told how long the buffer waits before it is heard (the buffer's scheduled time less the context's
// time now, plus the output's own latency), so the mixer reports the position the listener hears. A
// browser starts the context suspended until the page is touched, clicked or typed on; the first such
// gesture resumes it.
class WebAudio {
public:
    using MixFunction = void (*)(void* user, float* out, int frames, double latencySeconds);

    // Opens the context; opened() says whether the browser has Web Audio.
    WebAudio();
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    bool opened() const { return sampleRate_ > 0; }
    int sampleRate() const { return sampleRate_; }
    // Seconds of sound one buffer holds.
    double bufferSeconds() const;

    // Starts playing what `mix` mixes; `user` must outlive this object.
    void Start(MixFunction mix, void* user);

    // Called by the page's audio callback.
    void Mix(float* out, int frames, double latencySeconds);

private:
    int sampleRate_ = 0;
    MixFunction mix_ = nullptr;
    void* user_ = nullptr;
    // Where each buffer is mixed, for the page to copy into the node's channels.
    std::vector<float> buffer_;
};

}  // namespace Web
