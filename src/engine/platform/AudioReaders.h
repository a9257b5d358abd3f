#pragma once
// The readers of sound files behind AudioDecoder, from the library the build has: libvorbisfile and
// libsndfile (AudioReaders.cpp), or stb_vorbis and a WAV reader of our own in the web build
// (web/AudioReadersStb.cpp). The checks every reader applies are AudioDecoder's (AudioDecoder.cpp).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/platform/AudioDecoder.h"

namespace Engine::AudioReaders {

using Bytes = std::span<const std::uint8_t>;
using BlockSink = AudioDecoder::BlockSink;

// Sounds are decoded in blocks of this many frames, so memory follows what the file really holds,
// never the length its header claims.
inline constexpr int kBlockFrames = 16384;

// What a reader reads from: bytes in memory, or an open file read where it is.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::int64_t size() const = 0;
    // Copies up to `count` bytes at `at` into `destination`; the bytes copied (0 at the end or on a failure).
    virtual std::size_t ReadAt(std::int64_t at, void* destination, std::size_t count) = 0;
    // All the bytes, when the source holds them in memory.
    virtual std::optional<Bytes> InMemory() const { return std::nullopt; }

    // The position of Seek and Read, for the libraries that read a stream.
    std::int64_t position = 0;
    std::int64_t Seek(std::int64_t offset, int whence);
    std::size_t Read(void* destination, std::size_t count);
};

// All the source's bytes in memory: its own when it holds them, else read into `storage`.
Bytes WholeSource(ByteSource& source, std::vector<std::uint8_t>& storage);

// One sound file, read from a source that outlives the reader.
class Reader {
public:
    virtual ~Reader() = default;
    virtual AudioDecoder::Header Header() = 0;
    // Sends the interleaved samples of the whole sound to `sink`, at most kBlockFrames frames at a time.
    virtual void Blocks(const BlockSink& sink) = 0;
};

std::unique_ptr<Reader> OpenOggVorbis(ByteSource& source);
// Any other format the back-end reads (WAV, FLAC...).
std::unique_ptr<Reader> OpenOther(ByteSource& source);

// The header's values, refused when no sound could have them.
AudioDecoder::Header Checked(AudioDecoder::Header header);
// Sends `frames` frames given as one array per channel (as Vorbis decoders give them), interleaved
// through `block`; refuses a packet whose channel count is not the stream's.
void SendPlanar(const BlockSink& sink, std::vector<float>& block, float* const* planes, std::size_t frames,
                int channels, int streamChannels);
// The sample frames of an Ogg stream, from the granule position of its last page, walking the pages by
// their headers; -1 when they do not tell (no page with a position, or several streams chained).
std::int64_t OggFrames(ByteSource& source);

}  // namespace Engine::AudioReaders
