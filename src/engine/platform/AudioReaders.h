#pragma once
// The readers of sound files behind AudioDecoder, from the library the build has: libvorbisfile and
// libsndfile (AudioReaders.cpp), or stb_vorbis and a WAV reader of our own in the web build
// (web/AudioReadersStb.cpp). The checks every reader applies are AudioDecoder's (AudioDecoder.cpp).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/platform/AudioDecoder.h"

namespace Engine::AudioReaders {

using Bytes = std::span<const std::uint8_t>;

// Sounds are decoded in blocks of this many frames into a growing buffer, so memory follows what the
// file really holds, never the length its header claims.
inline constexpr int kBlockFrames = 16384;

// One sound file, read from bytes that outlive the reader.
class Reader {
public:
    virtual ~Reader() = default;
    virtual AudioDecoder::Header Header() = 0;
    // The interleaved samples of the whole sound.
    virtual std::vector<float> Samples() = 0;
};

std::unique_ptr<Reader> OpenOggVorbis(Bytes bytes);
// Any other format the back-end reads (WAV, FLAC...).
std::unique_ptr<Reader> OpenOther(Bytes bytes);

// The header's values, refused when no sound could have them.
AudioDecoder::Header Checked(AudioDecoder::Header header);
// Appends one decoded block, refusing a sound that grows past the longest one accepted.
void Append(std::vector<float>& samples, const float* block, std::size_t count);
// Appends `frames` frames given as one array per channel (as Vorbis decoders give them), interleaved
// through `block`; refuses a packet whose channel count is not the stream's.
void AppendPlanar(std::vector<float>& samples, std::vector<float>& block, float* const* planes,
                  std::size_t frames, int channels, int streamChannels);
// The sample frames of an Ogg stream, from the granule position of its last page; -1 when they do not
// tell (no page with a position, or several streams chained).
std::int64_t OggFrames(Bytes bytes);

}  // namespace Engine::AudioReaders
