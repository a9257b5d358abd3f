#pragma once
#include <string_view>
#include <vector>

// The two text files of a level. Pieces that are not numbers are skipped without a message, so any
// text gives a (possibly empty) list.
class LevelFileParser {
public:
    // Beat-time file: pieces separated by '#', each a decimal number of seconds (optional sign,
    // digits, optional fraction, optional exponent) with white space around it ignored. Values beyond
    // the range of a 32-bit float are not numbers.
    static void AppendBeatTimes(std::string_view text, std::vector<float>& times);
    // Platform-type file: lines (split at line feeds), each a 32-bit signed decimal integer with white
    // space around it ignored (a carriage return before the line feed is harmless).
    static void AppendPlatformTypes(std::string_view text, std::vector<int>& codes);
};
