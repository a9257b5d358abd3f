#include "engine/platform/AudioDecoder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "engine/platform/AudioReaders.h"
#include "engine/platform/File.h"

namespace Engine {

namespace AudioReaders {

namespace {

// Longer sounds are refused rather than decoded: an hour of stereo at 48 kHz.
constexpr std::int64_t kMaxSamples = std::int64_t{48000} * 2 * 3600;
constexpr int kMaxChannels = 16;

std::uint64_t LittleEndian(const std::uint8_t* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

}  // namespace

AudioDecoder::Header Checked(AudioDecoder::Header header) {
    if (header.channels < 1 || header.channels > kMaxChannels)
        throw AudioFormatException("Unsupported sound: " + std::to_string(header.channels) + " channels");
    if (header.frequency < 1)
        throw AudioFormatException("Unsupported sound: a rate of " + std::to_string(header.frequency) +
                                   " Hz");
    if (header.frames > kMaxSamples / header.channels)
        throw AudioFormatException("Unsupported sound: " + std::to_string(header.frames) +
                                   " frames is longer than an hour");
    return header;
}

void Append(std::vector<float>& samples, const float* block, std::size_t count) {
    if (samples.size() + count > static_cast<std::size_t>(kMaxSamples))
        throw AudioFormatException("Unsupported sound: longer than an hour");
    samples.insert(samples.end(), block, block + count);
}

void AppendPlanar(std::vector<float>& samples, std::vector<float>& block, float* const* planes,
                  std::size_t frames, int channels, int streamChannels) {
    if (channels != streamChannels)
        throw AudioFormatException("Unsupported sound: the channel count changes within the stream");
    block.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) block[f * channels + c] = planes[c][f];
    Append(samples, block.data(), block.size());
}

std::int64_t OggFrames(Bytes bytes) {
    constexpr std::size_t kPageHeader = 27;
    std::int64_t frames = -1;
    int streams = 0;
    std::uint64_t serial = 0;
    std::size_t at = 0;
    while (at + kPageHeader <= bytes.size() && std::memcmp(bytes.data() + at, "OggS", 4) == 0) {
        const std::uint8_t* page = bytes.data() + at;
        std::size_t segments = page[26];
        if (at + kPageHeader + segments > bytes.size()) break;
        std::size_t body = 0;
        for (std::size_t k = 0; k < segments; ++k) body += page[kPageHeader + k];
        if (page[5] & 0x02) {  // the first page of a stream
            if (++streams > 1) return -1;
            serial = LittleEndian(page + 14, 4);
        }
        auto granule = static_cast<std::int64_t>(LittleEndian(page + 6, 8));
        if (LittleEndian(page + 14, 4) == serial && granule >= 0) frames = granule;
        at += kPageHeader + segments + body;
    }
    return frames;
}

}  // namespace AudioReaders

namespace {

using AudioReaders::Bytes;

bool IsOgg(Bytes bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

// Runs `read` with the reader of the bytes' format; whatever fails inside is an AudioFormatException.
template <class F>
auto WithReader(Bytes bytes, F&& read) {
    try {
        auto reader = IsOgg(bytes) ? AudioReaders::OpenOggVorbis(bytes) : AudioReaders::OpenOther(bytes);
        return read(*reader);
    } catch (const AudioFormatException&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw AudioFormatException("The sound is too large to decode");
    } catch (const std::exception& e) {
        throw AudioFormatException(std::string("Cannot decode the sound: ") + e.what());
    }
}

std::shared_ptr<AudioClip> LazyClip(Bytes bytes, std::string name, AudioClip::SampleLoader loader) {
    AudioDecoder::Header header = AudioDecoder::ReadHeader(bytes);
    if (header.frames < 0) return AudioDecoder::Decode(bytes, std::move(name));
    return std::make_shared<AudioClip>(std::move(name), header.frequency, header.channels,
                                       static_cast<int>(header.frames), std::move(loader));
}

}  // namespace

AudioDecoder::Header AudioDecoder::ReadHeader(Bytes bytes) {
    return WithReader(bytes, [](auto& reader) { return reader.Header(); });
}

std::vector<float> AudioDecoder::DecodeSamples(Bytes bytes) {
    return WithReader(bytes, [](auto& reader) { return reader.Samples(); });
}

std::shared_ptr<AudioClip> AudioDecoder::Decode(Bytes bytes, std::string name) {
    return WithReader(bytes, [&](auto& reader) {
        Header header = reader.Header();
        return std::make_shared<AudioClip>(std::move(name), header.frequency, header.channels,
                                           reader.Samples());
    });
}

std::shared_ptr<AudioClip> AudioDecoder::DecodeLazily(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                      std::string name) {
    if (!bytes) throw AudioFormatException("No sound data");
    Bytes view(*bytes);
    return LazyClip(view, std::move(name), [bytes] { return DecodeSamples(*bytes); });
}

std::shared_ptr<AudioClip> AudioDecoder::Open(const std::filesystem::path& file, std::string name) {
    // Mapped rather than read: the header is a few pages at the start (and, for Ogg, the last page),
    // where reading a whole song to learn its length costs milliseconds per song.
    MappedFile mapped;
    if (auto error = mapped.Open(file.string()))
        throw AudioFormatException("Cannot read " + file.string() + ": " + error.message());
    if (name.empty()) name = file.stem().string();
    return LazyClip(mapped.bytes(), std::move(name), [file] {
        std::vector<std::uint8_t> again;
        if (auto error = File::ReadAllBytes(file.string(), again, FileLimits::kAudio))
            throw AudioFormatException("Cannot read " + file.string() + ": " + error.message());
        return DecodeSamples(again);
    });
}

}  // namespace Engine
