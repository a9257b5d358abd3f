#pragma once
#include <atomic>
#include <thread>
#include <vector>

namespace Web {

// The page's sound: a Web Audio context fed by a mix function. `mix` fills `frames` interleaved stereo
// floats and is told how long they wait before they are heard, so the mixer reports the position the
// listener hears. Where the browser has audio worklets (and the page is cross-origin isolated, as wasm
// threads need), a thread of ours mixes a little ahead into a ring in the program's memory, which the
// worklet plays on the browser's audio thread; the wait is what is queued in the ring plus the output's
// latency. Elsewhere a script-processor node asks for each buffer on the page's main thread, between
// frames, and the wait is the buffer's scheduled time less the context's time now, plus the output's
// latency. A browser starts the context suspended until the page is touched, clicked or typed on; the
// first such gesture resumes it.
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
    // Seconds of sound one script-processor buffer holds.
    double bufferSeconds() const;

    // Starts playing what `mix` mixes; `user` must outlive this object.
    void Start(MixFunction mix, void* user);

    // Called by the page's audio callback.
    void Mix(float* out, int frames, double latencySeconds);

private:
    // The mixing thread's loop: keeps the worklet's ring filled a little ahead.
    void MixAhead(double outputLatency);

    int sampleRate_ = 0;
    MixFunction mix_ = nullptr;
    void* user_ = nullptr;
    // Where each buffer is mixed, for the page to copy into the script processor's channels.
    std::vector<float> buffer_;
    // The worklet's ring (interleaved stereo) and its counters, frames read and written so far (they
    // wrap around together).
    std::vector<float> ring_;
    alignas(8) unsigned counters_[2] = {0, 0};
    std::atomic<bool> stopping_{false};
    std::thread mixing_;
};

}  // namespace Web
