#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"

namespace Engine {

// Bytes that are not a sound file this engine reads.
class AudioFormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Sound files (WAV, OGG Vorbis, and the other formats libsndfile reads, told apart by their
// contents) to clips.
class AudioDecoder {
public:
    static std::shared_ptr<AudioClip> Decode(std::span<const std::uint8_t> bytes, std::string name);
};

}  // namespace Engine
