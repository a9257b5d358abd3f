#pragma once
#include <cstdint>

namespace Quorvale::Data {

// The levels of play, each a band of pitches (see ContentNoteGenerator).
enum class Difficulty : std::int32_t {
    SuperEasy = 0,
    Easy = 1,
    Normal = 2,
    Advanced = 3,
    SuperHard = 4,
    NUM_TYPE = 5,  // the count of levels
};

}  // namespace Quorvale::Data
