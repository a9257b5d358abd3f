#include "desktop/AudioDevice.h"

#include <SDL.h>
#include <dlfcn.h>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Debug.h"
#include "mixer/Mixer.h"

namespace Desktop {

namespace {

// ALSA prints its own errors on standard error as SDL tries its devices (a machine without a sound card
// gets eight lines at every start). They go to the game's log instead, through ALSA's error handler;
// the library is the one SDL opens itself, so nothing is linked for it, and without ALSA nothing changes.
void QuietAlsa(const char* file, int line, const char* function, int, const char* format, ...) {
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    Engine::Debug::Log(std::string("ALSA ") + file + ":" + std::to_string(line) + " (" + function +
                       "): " + message);
}

void RouteAlsaErrors() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    static void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    auto setHandler = reinterpret_cast<int (*)(Handler)>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (setHandler) setHandler(&QuietAlsa);
}

}  // namespace

AudioDevice::AudioDevice() {
    RouteAlsaErrors();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;  // about 11 ms: small enough to keep sound and picture together
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (!device_) {
        error_ = SDL_GetError();
        return;
    }
    sampleRate_ = have.freq;
    bufferSeconds_ = static_cast<double>(have.samples) / have.freq;
}

AudioDevice::~AudioDevice() {
    if (device_) SDL_CloseAudioDevice(device_);
}

void AudioDevice::Start(Mixing::Mixer& mixer) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_ = &mixer;
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, 0);
}

void AudioDevice::Pause(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioDevice::Callback(void* user, std::uint8_t* stream, int bytes) {
    auto* self = static_cast<AudioDevice*>(user);
    // A stereo float frame takes 8 bytes, so 4096 bytes are 512 frames.
    int frames = bytes / static_cast<int>(2 * sizeof(float));
    if (!self->mixer_) {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    self->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace Desktop
