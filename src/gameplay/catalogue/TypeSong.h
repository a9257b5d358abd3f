#pragma once
#include <cstdint>

// How a song is unlocked.
enum class TypeSong : std::int32_t {
    Default = 0,        // free; marked unlocked on the first launch
    Ad = 1,             // locked until a rewarded video has been watched for it
    Currency_Soft = 2,  // handled exactly like Ad
};

// The member's name ("Default", "Ad", "Currency_Soft"); null for a stored number outside the enumeration.
constexpr const char* TypeSongName(TypeSong type) {
    switch (type) {
        case TypeSong::Default:
            return "Default";
        case TypeSong::Ad:
            return "Ad";
        case TypeSong::Currency_Soft:
            return "Currency_Soft";
    }
    return nullptr;
}
