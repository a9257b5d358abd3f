/*
 * Turns encoded sound into interleaved float samples or clips, and keeps the limits shared by the
 * readers. The entry points wrap their input, a byte view or an open file, in a ByteSource and
 * pass it to WithReader, which picks a reader from the first four bytes and reports failures as
 * AudioFormatException. Samples flow from the reader through CountedBlocks, which enforces the
 * length limit, to a vector or the caller's sink. When the header tells the length, LazyClip
 * leaves decoding to a loader given to the clip. The AudioReaders half holds the readers' helpers.
 */
#include "engine/platform/AudioDecoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>

#include "engine/platform/AudioReaders.h"
#include "engine/platform/File.h"

namespace Engine {

namespace AudioReaders {

namespace {

// Longer sounds are refused rather than decoded: an hour of stereo at 48 kHz.
constexpr std::int64_t kMaxSamples = std::int64_t{48000} * 2 * 3600;
constexpr int kMaxChannels = 16;

// Starts at the last byte, the most significant one, and shifts the others in below it: 34 12
// becomes 0x1234. `count` is at most 8, the width of the result.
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
    // The limit counts samples, so the frames allowed depend on the channels: 345,600,000 for
    // mono, 172,800,000 for stereo. The channel check above must come first, as it rules out a
    // division by zero. An unknown length of -1 passes here and is left to CountedBlocks.
    if (header.frames > kMaxSamples / header.channels)
        throw AudioFormatException("Unsupported sound: " + std::to_string(header.frames) +
                                   " frames is longer than an hour");
    return header;
}

// Any `whence` other than SEEK_CUR and SEEK_END counts from the start. A target outside 0..size()
// returns -1 and leaves `position` where it was; the end itself is a valid target, from which Read
// gives 0.
std::int64_t ByteSource::Seek(std::int64_t offset, int whence) {
    std::int64_t base = whence == SEEK_CUR ? position : whence == SEEK_END ? size() : 0;
    if (base + offset < 0 || base + offset > size()) return -1;
    return position = base + offset;
}

// Reads at most what is left after `position` and advances by the bytes really copied, so a short
// ReadAt keeps the position in step with the data.
std::size_t ByteSource::Read(void* destination, std::size_t count) {
    std::size_t n =
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(count), size() - position));
    if (n == 0) return 0;
    n = ReadAt(position, destination, n);
    position += static_cast<std::int64_t>(n);
    return n;
}

// The result is a view of the source's own memory or of `storage`, so both must outlive it, and
// `storage` must not be resized meanwhile.
Bytes WholeSource(ByteSource& source, std::vector<std::uint8_t>& storage) {
    if (auto bytes = source.InMemory()) return *bytes;
    storage.resize(static_cast<std::size_t>(source.size()));
    // ReadAt may return fewer bytes than asked, so the loop goes on from where the last read
    // stopped. A read of 0 before the end has to throw, or the loop would never finish.
    for (std::size_t at = 0; at < storage.size();) {
        std::size_t n =
            source.ReadAt(static_cast<std::int64_t>(at), storage.data() + at, storage.size() - at);
        if (n == 0) throw AudioFormatException("Cannot read the sound: its file ends before its size");
        at += n;
    }
    return storage;
}

void SendPlanar(const BlockSink& sink, std::vector<float>& block, float* const* planes, std::size_t frames,
                int channels, int streamChannels) {
    if (channels != streamChannels)
        throw AudioFormatException("Unsupported sound: the channel count changes within the stream");
    block.resize(frames * static_cast<std::size_t>(channels));
    // Planes {L0, L1} and {R0, R1} become L0 R0 L1 R1. `block` is the caller's, so its memory is
    // reused from one packet to the next.
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) block[f * channels + c] = planes[c][f];
    sink(block);
}

std::int64_t OggFrames(ByteSource& source) {
    constexpr std::size_t kPageHeader = 27;
    std::uint8_t page[kPageHeader + 255];
    std::int64_t frames = -1;
    int streams = 0;
    std::uint64_t serial = 0;
    std::int64_t at = 0;
    // Stops at the first place that holds no complete page header and keeps the last position
    // found, so a cut file still yields the length of its intact part.
    while (at + static_cast<std::int64_t>(kPageHeader) <= source.size() &&
           source.ReadAt(at, page, kPageHeader) == kPageHeader && std::memcmp(page, "OggS", 4) == 0) {
        std::size_t segments = page[26];
        if (at + static_cast<std::int64_t>(kPageHeader + segments) > source.size() ||
            source.ReadAt(at + kPageHeader, page + kPageHeader, segments) != segments)
            break;
        std::size_t body = 0;
        // The segment table gives the size of the page's body, which is skipped unread. With two
        // segments of 255 and 10 bytes the next page starts 27 + 2 + 265 = 294 bytes further on.
        for (std::size_t k = 0; k < segments; ++k) body += page[kPageHeader + k];
        if (page[5] & 0x02) {  // the first page of a stream
            // With a second stream, the last position no longer stands for the whole sound, so the
            // length is given as unknown.
            if (++streams > 1) return -1;
            serial = LittleEndian(page + 14, 4);
        }
        auto granule = static_cast<std::int64_t>(LittleEndian(page + 6, 8));
        // A page on which no packet ends carries a position of -1; skipping negative values keeps
        // the last real one.
        if (LittleEndian(page + 14, 4) == serial && granule >= 0) frames = granule;
        at += static_cast<std::int64_t>(kPageHeader + segments + body);
    }
    return frames;
}

}  // namespace AudioReaders

namespace {

using AudioReaders::Bytes;
using AudioReaders::ByteSource;

// Serves reads from a view of bytes it doesn't own; the caller keeps them alive while the reader
// works.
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
    std::optional<Bytes> InMemory() const override { return bytes_; }

private:
    Bytes bytes_;
};

class OpenFile : public ByteSource {
public:
    explicit OpenFile(const ReadableFile& file) : file_(file) {}
    std::int64_t size() const override { return static_cast<std::int64_t>(file_.size()); }
    std::size_t ReadAt(std::int64_t at, void* destination, std::size_t count) override {
        // A negative result, cast straight to an unsigned size, would look like a huge read, so it
        // becomes 0, the value ByteSource uses for a failure.
        long n = file_.ReadAt(static_cast<std::size_t>(at), destination, count);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }

private:
    const ReadableFile& file_;
};

bool IsOgg(Bytes bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
}

// The reader's blocks to `sink`, refusing a sound that grows past the longest one accepted.
void CountedBlocks(AudioReaders::Reader& reader, const AudioDecoder::BlockSink& sink) {
    // Counts samples over all channels, as kMaxSamples does. The header can't be relied on for
    // this, since its length may be unknown or differ from what the file holds. The test comes
    // before `sink`, so the block that crosses the limit is not delivered.
    std::int64_t total = 0;
    reader.Blocks([&](std::span<const float> block) {
        total += static_cast<std::int64_t>(block.size());
        if (total > AudioReaders::kMaxSamples)
            throw AudioFormatException("Unsupported sound: longer than an hour");
        sink(block);
    });
}

// Runs `read` with the reader of the source's format; whatever fails inside is an AudioFormatException.
template <class F>
auto WithReader(ByteSource& source, F&& read) {
    try {
        std::uint8_t magic[4] = {};
        // A source shorter than four bytes leaves `n` at 0, so it isn't taken for Ogg and goes to
        // OpenOther.
        std::size_t n = source.size() >= 4 ? source.ReadAt(0, magic, 4) : 0;
        auto reader =
            IsOgg(Bytes(magic, n)) ? AudioReaders::OpenOggVorbis(source) : AudioReaders::OpenOther(source);
        // The result is returned by value because the reader is destroyed on leaving this block.
        // An exception thrown by a caller's sink also passes through the handlers below.
        return read(*reader);
    } catch (const AudioFormatException&) {
        // Must stay ahead of the std::exception handler, which would otherwise catch this derived
        // type and wrap its text a second time.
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
std::vector<float> AllSamples(AudioReaders::Reader& reader) {
    std::vector<float> samples;
    CountedBlocks(reader, [&](std::span<const float> block) {
        samples.insert(samples.end(), block.begin(), block.end());
    });
    return samples;
}

// `bytes` is needed only during this call; `loader` must bring its own way to reach the data
// later. When the length is unknown the loader is dropped and the sound decoded here. The cast of
// the frames to int can't overflow, since Checked caps them at 345,600,000.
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
        // Taken before the blocks, so a refused header throws before `block` receives anything.
        // Its `frames` can still be -1 on return, even though the whole sound was sent.
        Header header = reader.Header();
        CountedBlocks(reader, block);
        return header;
    });
}

std::shared_ptr<AudioClip> AudioDecoder::DecodeLazily(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                      std::string name) {
    if (!bytes) throw AudioFormatException("No sound data");
    Bytes view(*bytes);
    // The lambda holds a share of the bytes, which keeps them alive as long as the loader; `view`
    // serves only the header read.
    return LazyClip(view, std::move(name), [bytes] { return DecodeSamples(*bytes); });
}

std::shared_ptr<AudioClip> AudioDecoder::Open(const std::filesystem::path& file, std::string name) {
    // Mapped rather than read: the header is a few pages at the start (and, for Ogg, the last page),
    // where reading a whole song to learn its length costs milliseconds per song.
    MappedFile mapped;
    if (auto error = mapped.Open(file.string()))
        throw AudioFormatException("Cannot read " + file.string() + ": " + error.message());
    if (name.empty()) name = file.stem().string();
    // The mapping ends with this function, so the loader captures the path instead of the bytes. A
    // file removed in the meantime therefore fails when the samples are asked for, not here.
    return LazyClip(mapped.bytes(), std::move(name), [file] {
        std::vector<std::uint8_t> again;
        if (auto error = File::ReadAllBytes(file.string(), again, FileLimits::kAudio))
            throw AudioFormatException("Cannot read " + file.string() + ": " + error.message());
        return DecodeSamples(again);
    });
}

}  // namespace Engine
