#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

class ReadableFile;

// Bytes that are not a sound file this engine reads, or a sound it refuses (too long, too many
// channels). Every failure of the decoder is one of these, with a text that says why.
class AudioFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sound files to clips: Ogg Vorbis (libvorbisfile), and WAV, FLAC and the other formats libsndfile
// reads, told apart by their contents (the web build reads Ogg Vorbis and WAV: AudioReaders.h). Sounds are
// decoded to interleaved floats; a sound longer than an hour of stereo at 48 kHz is refused.
class AudioDecoder {
public:
    // What a sound's header tells before any sample is decoded.
    struct Header {
        int frequency = 0;
        int channels = 0;
        // Sample frames; -1 when the file does not say (a FLAC stream of unknown length).
        std::int64_t frames = -1;
    };

    // Decodes the whole sound now.
    static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name);
    // A clip that knows its length from the header at once and decodes its samples the first time they
    // are asked for, from these bytes (kept, encoded, by the clip). A sound whose header does not tell
    // its length is decoded now.
    static std::shared_ptr<AudioClip> DecodeLazily(std::shared_ptr<const std::vector<std::uint8_t>> bytes,
                                                   std::string name);
    // The same from a file, which is read again when the samples are asked for; named after the file's
    // stem unless `name` is given.
    static std::shared_ptr<AudioClip> Open(const std::filesystem::path& file, std::string name = "");

    // Receives the sound's interleaved samples block after block (a few thousand frames each).
    using BlockSink = std::function<void(std::span<const float> interleaved)>;
    // Decodes the sound of an open file a block at a time, never holding more of its samples than one
    // block. Returns its header. The desktop readers read the file where it is; the web build's read its
    // encoded bytes into memory first (AudioReaders.h).
    static Header DecodeInBlocks(const ReadableFile& file, const BlockSink& block);

    static Header ReadHeader(std::span<const std::uint8_t> bytes);
    static Header ReadHeader(const ReadableFile& file);
    // The interleaved samples of the whole sound.
    static std::vector<float> DecodeSamples(std::span<const std::uint8_t> bytes);
};

}  // namespace Engine
