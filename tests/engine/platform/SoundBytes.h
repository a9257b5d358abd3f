#pragma once
// Sound files made in memory for the decoder's tests: a tone of `frames` frames, every channel its own
// pitch, written by libsndfile in `format` (SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_OGG |
// SF_FORMAT_VORBIS, SF_FORMAT_FLAC | SF_FORMAT_PCM_16...).
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace Testing {

inline float ToneSample(int frame, int channel) {
    return 0.5f * std::sin(0.05f * static_cast<float>(frame) * static_cast<float>(channel + 1));
}

inline std::vector<std::uint8_t> EncodeSound(int format, int frequency, int channels, int frames) {
    struct Buffer {
        std::vector<std::uint8_t> bytes;
        sf_count_t position = 0;
    } buffer;
    SF_VIRTUAL_IO io{
        [](void* user) -> sf_count_t {
            return static_cast<sf_count_t>(static_cast<Buffer*>(user)->bytes.size());
        },
        [](sf_count_t offset, int whence, void* user) -> sf_count_t {
            auto* b = static_cast<Buffer*>(user);
            sf_count_t base = whence == SEEK_CUR   ? b->position
                              : whence == SEEK_END ? static_cast<sf_count_t>(b->bytes.size())
                                                   : 0;
            return b->position = base + offset;
        },
        [](void* out, sf_count_t count, void* user) -> sf_count_t {
            auto* b = static_cast<Buffer*>(user);
            sf_count_t n = std::min(count, static_cast<sf_count_t>(b->bytes.size()) - b->position);
            if (n <= 0) return 0;
            std::memcpy(out, b->bytes.data() + b->position, static_cast<std::size_t>(n));
            b->position += n;
            return n;
        },
        [](const void* in, sf_count_t count, void* user) -> sf_count_t {
            auto* b = static_cast<Buffer*>(user);
            auto end = static_cast<std::size_t>(b->position + count);
            if (b->bytes.size() < end) b->bytes.resize(end);
            std::memcpy(b->bytes.data() + b->position, in, static_cast<std::size_t>(count));
            b->position += count;
            return count;
        },
        [](void* user) -> sf_count_t { return static_cast<Buffer*>(user)->position; },
    };
    SF_INFO info{};
    info.samplerate = frequency;
    info.channels = channels;
    info.format = format;
    SNDFILE* sound = sf_open_virtual(&io, SFM_WRITE, &info, &buffer);
    if (!sound) throw std::runtime_error(sf_strerror(nullptr));
    std::vector<float> samples(static_cast<std::size_t>(frames) * channels);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples[static_cast<std::size_t>(f) * channels + c] = ToneSample(f, c);
    sf_writef_float(sound, samples.data(), frames);
    sf_close(sound);
    return buffer.bytes;
}

// A FLAC file whose stream information does not tell its length (a total of 0 frames, as a stream
// written on the fly has).
inline std::vector<std::uint8_t> FlacOfUnknownLength(int frequency, int channels, int frames) {
    auto bytes = EncodeSound(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, frequency, channels, frames);
    // "fLaC", the block header, then STREAMINFO: the 36-bit total from the low half of byte 21 on.
    bytes[21] &= 0xF0;
    std::fill(bytes.begin() + 22, bytes.begin() + 26, std::uint8_t{0});
    return bytes;
}

}  // namespace Testing
