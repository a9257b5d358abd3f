#include "engine/platform/AudioDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Engine {

namespace {

// Longer sounds are refused rather than allocated (an hour of stereo at 48 kHz).
constexpr sf_count_t kMaxSamples = sf_count_t{48000} * 2 * 3600;

// libsndfile reads through these from a byte span in memory.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    sf_count_t position = 0;
};

sf_count_t Length(void* user) {
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size());
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t base = whence == SEEK_CUR ? file->position : whence == SEEK_END ? Length(user) : 0;
    file->position = std::clamp<sf_count_t>(base + offset, 0, Length(user));
    return file->position;
}

sf_count_t ReadBytes(void* destination, sf_count_t count, void* user) {
    auto* file = static_cast<MemoryFile*>(user);
    sf_count_t n = std::min(count, Length(user) - file->position);
    if (n <= 0) return 0;
    std::memcpy(destination, file->bytes.data() + file->position, static_cast<std::size_t>(n));
    file->position += n;
    return n;
}

sf_count_t WriteBytes(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t Tell(void* user) {
    return static_cast<MemoryFile*>(user)->position;
}

}  // namespace

std::shared_ptr<AudioClip> AudioDecoder::Decode(std::span<const std::uint8_t> bytes, std::string name) {
    SF_VIRTUAL_IO io{Length, Seek, ReadBytes, WriteBytes, Tell};
    MemoryFile file{bytes};
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sound) throw AudioFormatException(std::string("Cannot read the sound: ") + sf_strerror(nullptr));
    std::unique_ptr<SNDFILE, decltype(&sf_close)> closer(sound, &sf_close);
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0 ||
        info.frames * info.channels > kMaxSamples)
        throw AudioFormatException("Unsupported sound: " + std::to_string(info.channels) + " channels, " +
                                   std::to_string(info.frames) + " frames");

    std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_count_t read = sf_readf_float(sound, samples.data(), info.frames);
    samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0) * info.channels));
    return std::make_shared<AudioClip>(std::move(name), info.samplerate, info.channels, std::move(samples));
}

}  // namespace Engine
