#pragma once
#include <cstdint>

namespace Quorvale::Data {

enum class NoteDataType : std::int32_t { Single = 0, Multi = 1, Slash = 2, Shake = 3 };

// One note the player must hit.
struct NoteData {
    // Seconds from the start of the song.
    float timeAppear = 0.0f;
    // The pitch.
    std::int32_t nodeID = 0;
    // Seconds to hold; 0 for a tap.
    float duration = 0.0f;
    // The lane: pitch modulo 12.
    std::int32_t stringIndex = 0;
    // Index in the generated list.
    std::int32_t noteOrder = 0;
    NoteDataType type = NoteDataType::Single;
    bool isSlash = false;
    bool isShake = false;
};

}  // namespace Quorvale::Data
