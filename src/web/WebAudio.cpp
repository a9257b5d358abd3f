#include "web/WebAudio.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace Web {

namespace {

// Frames of one buffer: about 21 ms at 48 kHz, the least a script processor plays without gaps on a
// busy machine.
constexpr int kBufferFrames = 1024;
// The worklet's ring: what the mixing thread keeps queued ahead of the worklet (about 32 ms at 48 kHz),
// mixed a worklet quantum (128 frames) at a time, and the ring's size.
constexpr int kQuantum = 128;
constexpr int kQueuedFrames = 12 * kQuantum;
constexpr int kRingFrames = 32 * kQuantum;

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

// The worklet path: the page is cross-origin isolated (wasm threads), so the audio thread's processor
// reads the ring straight from the program's shared memory: `counters` holds the frames read (by the
// worklet) and written (by the mixing thread) so far. False when the browser has no audio worklet.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(bool, StartAudioWorklet, (float* ring, int ringFrames, unsigned* counters), {
    const state = Module.molehopAudio;
    const context = state.context;
    if (!context.audioWorklet || !globalThis.crossOriginIsolated) return false;
    const source = `
class MolehopOutput extends AudioWorkletProcessor {
    constructor(options) {
        super();
        const o = options.processorOptions;
        this.ring = new Float32Array(o.memory, o.ring, 2 * o.frames);
        this.counters = new Uint32Array(o.memory, o.counters, 2);
        this.frames = o.frames;
    }
    process(inputs, outputs) {
        const left = outputs[0][0], right = outputs[0][1];
        const read = Atomics.load(this.counters, 0);
        const available = (Atomics.load(this.counters, 1) - read) >>> 0;
        const n = Math.min(left.length, available);
        for (let i = 0; i < left.length; ++i) {
            const k = 2 * ((read + i) % this.frames);
            left[i] = i < n ? this.ring[k] : 0;
            right[i] = i < n ? this.ring[k + 1] : 0;
        }
        Atomics.store(this.counters, 0, (read + n) >>> 0);
        return true;
    }
}
registerProcessor('molehop-output', MolehopOutput);`;
    const url = URL.createObjectURL(new Blob([source], {type : 'text/javascript'}));
    const counterWords = new Uint32Array(wasmMemory.buffer, counters, 2);
    Object.defineProperty(state, 'mixedFrames', {get : () => Atomics.load(counterWords, 0)});
    // The loudest sample of what is queued and last played.
    Object.defineProperty(state, 'peak', {get : () => {
        const samples = new Float32Array(wasmMemory.buffer, ring, 2 * ringFrames);
        let peak = 0;
        for (let i = 0; i < samples.length; ++i) peak = Math.max(peak, Math.abs(samples[i]));
        return peak;
    }});
    context.audioWorklet.addModule(url).then(() => {
        const node = new AudioWorkletNode(context, 'molehop-output', {
            numberOfInputs : 0, numberOfOutputs : 1, outputChannelCount : [2],
            processorOptions : {memory : wasmMemory.buffer, ring : ring, frames : ringFrames, counters : counters}
        });
        node.connect(context.destination);
        state.node = node;
        state.worklet = true;
    }).catch((error) => console.error('molehop-web: no sound: ' + error));
    return true;
});
// clang-format on

// The context's own delay from its output to the speaker, in seconds.
// The body is JavaScript, which clang-format would break.
// clang-format off
EM_JS(double, OutputLatency, (), {
    const context = Module.molehopAudio.context;
    return (context.outputLatency || context.baseLatency || 0) + 128 / context.sampleRate;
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
    stopping_ = true;
    if (mixing_.joinable()) mixing_.join();
    if (opened()) CloseAudioContext();
}

double WebAudio::bufferSeconds() const {
    return opened() ? static_cast<double>(kBufferFrames) / sampleRate_ : 0.0;
}

void WebAudio::Start(MixFunction mix, void* user) {
    if (!opened()) return;
    mix_ = mix;
    user_ = user;
    ring_.assign(2 * kRingFrames, 0.0f);
    if (StartAudioWorklet(ring_.data(), kRingFrames, counters_)) {
        double outputLatency = OutputLatency();
        mixing_ = std::thread([this, outputLatency] { MixAhead(outputLatency); });
        return;
    }
    buffer_.assign(2 * kBufferFrames, 0.0f);
    StartAudioNode(this, buffer_.data(), kBufferFrames);
}

void WebAudio::MixAhead(double outputLatency) {
    std::vector<float> quantum(2 * kQuantum);
    while (!stopping_) {
        unsigned read = __atomic_load_n(&counters_[0], __ATOMIC_ACQUIRE);
        unsigned written = __atomic_load_n(&counters_[1], __ATOMIC_RELAXED);
        unsigned queued = written - read;
        if (queued >= kQueuedFrames) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        // The quantum is heard once the worklet has played what is queued before it.
        Mix(quantum.data(), kQuantum, static_cast<double>(queued) / sampleRate_ + outputLatency);
        for (int i = 0; i < kQuantum; ++i) {
            std::size_t k = 2 * ((written + static_cast<unsigned>(i)) % kRingFrames);
            ring_[k] = quantum[2 * i];
            ring_[k + 1] = quantum[2 * i + 1];
        }
        __atomic_store_n(&counters_[1], written + kQuantum, __ATOMIC_RELEASE);
    }
}

void WebAudio::Mix(float* out, int frames, double latencySeconds) {
    if (!mix_) {
        std::memset(out, 0, sizeof(float) * 2 * static_cast<std::size_t>(frames));
        return;
    }
    mix_(user_, out, frames, latencySeconds);
}

}  // namespace Web
