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

// The samples decoded so far with one more block's, refusing a sound that grows past the longest one
// accepted.
std::int64_t Counted(std::int64_t total, std::size_t count) {
    total += static_cast<std::int64_t>(count);
    if (total > kMaxSamples) throw AudioFormatException("Unsupported sound: longer than an hour");
    return total;
}

// What both libraries read from: bytes in memory, or a file read where it is.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::int64_t size() const = 0;
    // Copies up to `count` bytes at `at` into `destination`; the bytes copied (0 at the end or on a failure).
    virtual std::size_t ReadAt(std::int64_t at, void* destination, std::size_t count) = 0;

    std::int64_t position = 0;

    std::int64_t Seek(std::int64_t offset, int whence) {
        std::int64_t base = whence == SEEK_CUR ? position : whence == SEEK_END ? size() : 0;
        if (base + offset < 0 || base + offset > size()) return -1;
        return position = base + offset;
    }
    std::size_t Read(void* destination, std::size_t count) {
        std::size_t n = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(count), size() - position));
        if (n == 0) return 0;
        n = ReadAt(position, destination, n);
        position += static_cast<std::int64_t>(n);
        return n;
    }
};

class MemoryFile : public ByteSource {
public:
    explicit MemoryFile(Bytes bytes) : bytes_(bytes) {}
    std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    std::size_t ReadAt(std::int64_t at, void* destination, std::size_t count) override {
        if (at < 0 || at >= size()) return 0;
        count = std::min(count, static_cast<std::size_t>(size() - at));
        std::memcpy(destination, bytes_.data() + at, count);
        return count;
    }

private:
    Bytes bytes_;
};

class OpenFile : public ByteSource {
public:
    explicit OpenFile(const ReadableFile& file) : file_(file) {}
    std::int64_t size() const override { return static_cast<std::int64_t>(file_.size()); }
    std::size_t ReadAt(std::int64_t at, void* destination, std::size_t count) override {
        long n = file_.ReadAt(static_cast<std::size_t>(at), destination, count);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }

private:
    const ReadableFile& file_;
};

// One open Ogg Vorbis stream over bytes in memory, read straight through (libvorbisfile's seekable
// mode leaks on some damaged files, and decodes nothing of a cut one). libvorbisfile releases
// everything it took however an open ends.
class VorbisStream {
public:
    explicit VorbisStream(ByteSource& source) : source_(source) {
        ov_callbacks callbacks{
            [](void* out, std::size_t size, std::size_t count, void* user) {
                return size == 0 ? 0 : static_cast<ByteSource*>(user)->Read(out, size * count) / size;
            },
            nullptr,
            nullptr,
            nullptr,
        };
        if (int rc = ov_open_callbacks(&source_, &vorbis_, nullptr, 0, callbacks); rc != 0)
            throw AudioFormatException("Cannot read the Ogg Vorbis sound (error " + std::to_string(rc) + ")");
    }
    ~VorbisStream() { ov_clear(&vorbis_); }
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    OggVorbis_File* get() { return &vorbis_; }

private:
    ByteSource& source_;
    OggVorbis_File vorbis_{};
};

std::uint64_t LittleEndian(const std::uint8_t* bytes, int count) {
    std::uint64_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[i];
    return value;
}

// The sample frames of an Ogg stream, from the granule position of its last page, walking the pages
// by their headers; -1 when they do not tell (no page with a position, or several streams chained).
std::int64_t OggFrames(ByteSource& source) {
    constexpr std::size_t kPageHeader = 27;
    std::uint8_t page[kPageHeader + 255];
    std::int64_t frames = -1;
    int streams = 0;
    std::uint64_t serial = 0;
    std::int64_t at = 0;
    while (at + static_cast<std::int64_t>(kPageHeader) <= source.size() &&
           source.ReadAt(at, page, kPageHeader) == kPageHeader && std::memcmp(page, "OggS", 4) == 0) {
        std::size_t segments = page[26];
        if (at + static_cast<std::int64_t>(kPageHeader + segments) > source.size() ||
            source.ReadAt(at + kPageHeader, page + kPageHeader, segments) != segments)
            break;
        std::size_t body = 0;
        for (std::size_t k = 0; k < segments; ++k) body += page[kPageHeader + k];
        if (page[5] & 0x02) {  // the first page of a stream
            if (++streams > 1) return -1;
            serial = LittleEndian(page + 14, 4);
        }
        auto granule = static_cast<std::int64_t>(LittleEndian(page + 6, 8));
        if (LittleEndian(page + 14, 4) == serial && granule >= 0) frames = granule;
        at += static_cast<std::int64_t>(kPageHeader + segments + body);
    }
    return frames;
}

using BlockSink = AudioDecoder::BlockSink;

class VorbisReader {
public:
    explicit VorbisReader(ByteSource& source) : source_(source) {}

    AudioDecoder::Header Header() {
        source_.position = 0;
        VorbisStream stream(source_);
        const vorbis_info* info = ov_info(stream.get(), -1);
        if (!info) throw AudioFormatException("Cannot read the Ogg Vorbis sound: no stream information");
        // A stream cut before its first audio page tells a length of 0: unknown, like no length.
        std::int64_t frames = OggFrames(source_);
        return Checked({static_cast<int>(std::min<long>(info->rate, INT_MAX)), info->channels,
                        frames <= 0 ? -1 : frames});
    }

    void Blocks(const BlockSink& sink) {
        source_.position = 0;
        VorbisStream stream(source_);
        const vorbis_info* info = ov_info(stream.get(), -1);
        if (!info) throw AudioFormatException("Cannot read the Ogg Vorbis sound: no stream information");
        const int channels =
            Checked({static_cast<int>(std::min<long>(info->rate, INT_MAX)), info->channels, 0}).channels;
        std::vector<float> block;
        int section = 0;
        std::int64_t total = 0;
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
            total = Counted(total, block.size());
            sink(block);
        }
    }

private:
    ByteSource& source_;
};

// WAV, FLAC and the rest through libsndfile.
class SndfileReader {
public:
    explicit SndfileReader(ByteSource& source) : source_(source) {
        static SF_VIRTUAL_IO io{
            [](void* user) -> sf_count_t { return static_cast<ByteSource*>(user)->size(); },
            [](sf_count_t offset, int whence, void* user) -> sf_count_t {
                auto* file = static_cast<ByteSource*>(user);
                return file->Seek(offset, whence) < 0 ? -1 : file->position;
            },
            [](void* out, sf_count_t count, void* user) -> sf_count_t {
                return count <= 0 ? 0
                                  : static_cast<sf_count_t>(static_cast<ByteSource*>(user)->Read(
                                        out, static_cast<std::size_t>(count)));
            },
            [](const void*, sf_count_t, void*) -> sf_count_t { return 0; },
            [](void* user) -> sf_count_t { return static_cast<ByteSource*>(user)->position; },
        };
        source_.position = 0;
        sound_ = sf_open_virtual(&io, SFM_READ, &info_, &source_);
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

    void Blocks(const BlockSink& sink) {
        const int channels = Header().channels;
        std::vector<float> block(static_cast<std::size_t>(kBlockFrames) * channels);
        std::int64_t total = 0;
        while (sf_count_t frames = sf_readf_float(sound_, block.data(), kBlockFrames)) {
            if (frames < 0) break;
            std::span<const float> samples(block.data(), static_cast<std::size_t>(frames) * channels);
            total = Counted(total, samples.size());
            sink(samples);
        }
    }

private:
    ByteSource& source_;
    SF_INFO info_{};
    SNDFILE* sound_ = nullptr;
};

// Runs `read` with the reader of the source's format; whatever fails inside is an AudioFormatException.
template <class F>
auto WithReader(ByteSource& source, F&& read) {
    try {
        std::uint8_t magic[4] = {};
        std::size_t n = source.size() >= 4 ? source.ReadAt(0, magic, 4) : 0;
        if (IsOgg(Bytes(magic, n))) {
            VorbisReader reader(source);
            return read(reader);
        }
        SndfileReader reader(source);
        return read(reader);
    } catch (const AudioFormatException&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw AudioFormatException("The sound is too large to decode");
    } catch (const std::exception& e) {
        throw AudioFormatException(std::string("Cannot decode the sound: ") + e.what());
    }
}

template <class F>
auto WithReader(Bytes bytes, F&& read) {
    MemoryFile source(bytes);
    return WithReader(source, std::forward<F>(read));
}

// The interleaved samples of the whole sound.
template <class Reader>
std::vector<float> AllSamples(Reader& reader) {
    std::vector<float> samples;
    reader.Blocks(
        [&](std::span<const float> block) { samples.insert(samples.end(), block.begin(), block.end()); });
    return samples;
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

AudioDecoder::Header AudioDecoder::ReadHeader(const ReadableFile& file) {
    OpenFile source(file);
    return WithReader(source, [](auto& reader) { return reader.Header(); });
}

std::vector<float> AudioDecoder::DecodeSamples(Bytes bytes) {
    return WithReader(bytes, [](auto& reader) { return AllSamples(reader); });
}

std::shared_ptr<AudioClip> AudioDecoder::Decode(Bytes bytes, std::string name) {
    return WithReader(bytes, [&](auto& reader) {
        Header header = reader.Header();
        return std::make_shared<AudioClip>(std::move(name), header.frequency, header.channels,
                                           AllSamples(reader));
    });
}

AudioDecoder::Header AudioDecoder::DecodeInBlocks(const ReadableFile& file, const BlockSink& block) {
    OpenFile source(file);
    return WithReader(source, [&](auto& reader) {
        Header header = reader.Header();
        reader.Blocks(block);
        return header;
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
