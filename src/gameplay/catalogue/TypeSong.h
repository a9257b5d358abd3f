#pragma once
#include <cstdint>

// How a song is unlocked.
enum class TypeSong : std::int32_t {
    Default = 0,        // free; marked unlocked on the first launch
    Ad = 1,             // locked until a rewarded video has been watched for it
    Currency_Soft = 2,  // handled exactly like Ad
};
