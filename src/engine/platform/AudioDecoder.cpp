#include "engine/platform/AudioDecoder.h"

#include <sndfile.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "engine/platform/File.h"

namespace Engine {

namespace {

// Longer sounds are refused rather than decoded: an hour of stereo at 48 kHz.
constexpr std::int64_t kMaxSamples = std::int64_t{48000} * 2 * 3600;
constexpr int kMaxChannels = 16;
// Sounds are decoded in blocks of this many frames into a growing buffer, so memory follows what the
// file really holds, never the length its header claims.
constexpr int kBlockFrames = 16384;

using Bytes = std::span<const std::uint8_t>;

bool IsOgg(Bytes bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

// The header's values, refused when no sound could have them.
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

// Appends one decoded block, refusing a sound that grows past the longest one accepted.
void Append(std::vector<float>& samples, const float* block, std::size_t count) {
    if (samples.size() + count > static_cast<std::size_t>(kMaxSamples))
        throw AudioFormatException("Unsupported sound: longer than an hour");
    samples.insert(samples.end(), block, block + count);
}

// Reading from a byte span in memory, for both libraries.
struct MemoryFile {
    Bytes bytes;
    std::int64_t position = 0;

    std::int64_t size() const { return static_cast<std::int64_t>(bytes.size()); }
    std::int64_t Seek(std::int64_t offset, int whence) {
        std::int64_t base = whence == SEEK_CUR ? position : whence == SEEK_END ? size() : 0;
        if (base + offset < 0 || base + offset > size()) return -1;
        return position = base + offset;
    }
    std::size_t Read(void* destination, std::size_t count) {
        std::size_t n = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(count), size() - position));
        if (n == 0) return 0;
        std::memcpy(destination, bytes.data() + position, n);
        position += static_cast<std::int64_t>(n);
        return n;
    }
};

// One open Ogg Vorbis stream over bytes in memory, read straight through (libvorbisfile's seekable
// mode leaks on some damaged files, and decodes nothing of a cut one). libvorbisfile releases
// everything it took however an open ends.
class VorbisStream {
public:
    explicit VorbisStream(Bytes bytes) : file_{bytes} {
        ov_callbacks callbacks{
            [](void* out, std::size_t size, std::size_t count, void* user) {
                return size == 0 ? 0 : static_cast<MemoryFile*>(user)->Read(out, size * count) / size;
            },
            nullptr,
            nullptr,
            nullptr,
        };
        if (int rc = ov_open_callbacks(&file_, &vorbis_, nullptr, 0, callbacks); rc != 0)
            throw AudioFormatException("Cannot read the Ogg Vorbis sound (error " + std::to_string(rc) + ")");
    }
    ~VorbisStream() { ov_clear(&vorbis_); }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    OggVorbis_File* get() { return &vorbis_; }

private:
    MemoryFile file_;
    OggVorbis_File vorbis_{};
};

std::uint64_t LittleEndian(const std::uint8_t* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// The sample frames of an Ogg stream, from the granule position of its last page, walking the pages
// by their headers; -1 when they do not tell (no page with a position, or several streams chained).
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

class VorbisReader {
public:
    explicit VorbisReader(Bytes bytes) : bytes_(bytes) {}

    AudioDecoder::Header Header() {
        VorbisStream stream(bytes_);
        const vorbis_info* info = ov_info(stream.get(), -1);
        if (!info) throw AudioFormatException("Cannot read the Ogg Vorbis sound: no stream information");
        // A stream cut before its first audio page tells a length of 0: unknown, like no length.
        std::int64_t frames = OggFrames(bytes_);
        return Checked({static_cast<int>(std::min<long>(info->rate, INT_MAX)), info->channels,
                        frames <= 0 ? -1 : frames});
    }

    std::vector<float> Samples() {
        VorbisStream stream(bytes_);
        const vorbis_info* info = ov_info(stream.get(), -1);
        if (!info) throw AudioFormatException("Cannot read the Ogg Vorbis sound: no stream information");
        const int channels =
            Checked({static_cast<int>(std::min<long>(info->rate, INT_MAX)), info->channels, 0}).channels;
        std::vector<float> samples, block;
        int section = 0;
        while (true) {
            float** pcm = nullptr;
            long frames = ov_read_float(stream.get(), &pcm, kBlockFrames, &section);
            // A hole in the stream is skipped; the end of the data or damage ends the sound.
            if (frames == OV_HOLE) continue;
            if (frames <= 0) break;
            if (ov_info(stream.get(), -1)->channels != channels)
                throw AudioFormatException("Unsupported sound: the channel count changes within the stream");
            block.resize(static_cast<std::size_t>(frames) * channels);
            for (long f = 0; f < frames; ++f)
                for (int c = 0; c < channels; ++c)
                    block[static_cast<std::size_t>(f) * channels + c] = pcm[c][f];
            Append(samples, block.data(), block.size());
        }
        return samples;
    }

private:
    Bytes bytes_;
};

// WAV, FLAC and the rest through libsndfile.
class SndfileReader {
public:
    explicit SndfileReader(Bytes bytes) : file_{bytes} {
        static SF_VIRTUAL_IO io{
            [](void* user) -> sf_count_t { return static_cast<MemoryFile*>(user)->size(); },
            [](sf_count_t offset, int whence, void* user) -> sf_count_t {
                auto* file = static_cast<MemoryFile*>(user);
                return file->Seek(offset, whence) < 0 ? -1 : file->position;
            },
            [](void* out, sf_count_t count, void* user) -> sf_count_t {
                return count <= 0 ? 0
                                  : static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->Read(
                                        out, static_cast<std::size_t>(count)));
            },
            [](const void*, sf_count_t, void*) -> sf_count_t { return 0; },
            [](void* user) -> sf_count_t { return static_cast<MemoryFile*>(user)->position; },
        };
        sound_ = sf_open_virtual(&io, SFM_READ, &info_, &file_);
        if (!sound_)
            throw AudioFormatException(std::string("Cannot read the sound: ") + sf_strerror(nullptr));
    }
    ~SndfileReader() { sf_close(sound_); }
    SndfileReader(const SndfileReader&) = delete;
    SndfileReader& operator=(const SndfileReader&) = delete;

    AudioDecoder::Header Header() const {
        // A stream that does not tell its length reports the largest count there is.
        std::int64_t frames = info_.frames < 0 || info_.frames == SF_COUNT_MAX ? -1 : info_.frames;
        return Checked({info_.samplerate, info_.channels, frames});
    }

    std::vector<float> Samples() {
        const int channels = Header().channels;
        std::vector<float> samples, block(static_cast<std::size_t>(kBlockFrames) * channels);
        while (sf_count_t frames = sf_readf_float(sound_, block.data(), kBlockFrames)) {
            if (frames < 0) break;
            Append(samples, block.data(), static_cast<std::size_t>(frames) * channels);
        }
        return samples;
    }

private:
    MemoryFile file_;
    SF_INFO info_{};
    SNDFILE* sound_ = nullptr;
};

// Runs `read` with the reader of the bytes' format; whatever fails inside is an AudioFormatException.
template <class F>
auto WithReader(Bytes bytes, F&& read) {
    try {
        if (IsOgg(bytes)) {
            VorbisReader reader(bytes);
            return read(reader);
        }
        SndfileReader reader(bytes);
        return read(reader);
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
