#include "web/WebAudio.h"

#include <emscripten.h>

#include <cstring>

namespace Web {

namespace {

// Frames of one buffer: about 21 ms at 48 kHz, the least a script processor plays without gaps on a
// busy machine.
constexpr int kBufferFrames = 1024;

// The context, and what the tests read of it: `Module.molehopAudio` holds the context, the frames mixed
// so far and the loudest sample of the last buffers.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(int, OpenAudioContext, (), {
    const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
    if (!Context) return 0;
    let context;
    try {
        context = new Context({latencyHint : 'interactive'});
    } catch (e) {
        return 0;
    }
    Module.molehopAudio = {context : context, mixedFrames : 0, peak : 0};
    const resume = () => {
        if (context.state !== 'running') context.resume();
    };
    for (const kind of['pointerdown', 'touchstart', 'keydown'])
        window.addEventListener(kind, resume, {capture : true});
    resume();
    return context.sampleRate;
});
// clang-format on

// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, StartAudioNode, (void* audio, float* buffer, int frames), {
    const state = Module.molehopAudio;
    const context = state.context;
    const node = context.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = (event) => {
        const latency = Math.max(0, event.playbackTime - context.currentTime) +
                        (context.outputLatency || context.baseLatency || 0);
        Module._molehop_web_mix(audio, buffer, frames, latency);
        const mixed = HEAPF32.subarray(buffer >> 2, (buffer >> 2) + 2 * frames);
        const left = event.outputBuffer.getChannelData(0);
        const right = event.outputBuffer.getChannelData(1);
        let peak = 0;
        for (let i = 0; i < frames; ++i) {
            left[i] = mixed[2 * i];
            right[i] = mixed[2 * i + 1];
            peak = Math.max(peak, Math.abs(left[i]), Math.abs(right[i]));
        }
        state.mixedFrames += frames;
        state.peak = Math.max(peak, state.peak * 0.5);
    };
    node.connect(context.destination);
    state.node = node;
});
// clang-format on

// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(void, CloseAudioContext, (), {
    const state = Module.molehopAudio;
    if (!state) return;
    if (state.node) state.node.disconnect();
    state.context.close();
    delete Module.molehopAudio;
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void molehop_web_mix(void* audio, float* out, int frames, double latency) {
    static_cast<WebAudio*>(audio)->Mix(out, frames, latency);
}

WebAudio::WebAudio() : sampleRate_(OpenAudioContext()) {}

WebAudio::~WebAudio() {
    if (opened()) CloseAudioContext();
}

double WebAudio::bufferSeconds() const {
    return opened() ? static_cast<double>(kBufferFrames) / sampleRate_ : 0.0;
}

void WebAudio::Start(MixFunction mix, void* user) {
    if (!opened()) return;
    mix_ = mix;
    user_ = user;
    buffer_.assign(2 * kBufferFrames, 0.0f);
    StartAudioNode(this, buffer_.data(), kBufferFrames);
}

void WebAudio::Mix(float* out, int frames, double latencySeconds) {
    if (!mix_) {
        std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
        return;
    }
    mix_(user_, out, frames, latencySeconds);
}

}  // namespace Web
