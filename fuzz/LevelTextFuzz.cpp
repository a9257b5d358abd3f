/*
 * Checks the two text parsers of the level files by properties that hold for any input. Each entry
 * parses the text, bounds the number of values by the separators, writes every value out and
 * parses it again, and lastly compares the whole with its two halves parsed one after the other.
 */
#include "LevelTextFuzz.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "gameplay/LevelFileParser.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

std::size_t Count(std::string_view text, char c) {
    std::size_t n = 0;
    for (char x : text) n += x == c;
    return n;
}

// Splitting the input in two at a separator parses to the two halves' values, one after the other.
template <class T, class Parse>
void CheckSplit(std::string_view text, char separator, Parse parse, const std::vector<T>& whole) {
    // Cuts at the first separator only: "1#2#3" becomes "1" and "2#3". A text without one has
    // nothing to compare.
    std::size_t at = text.find(separator);
    if (at == std::string_view::npos) return;
    std::vector<T> joined;
    parse(text.substr(0, at), joined);
    parse(text.substr(at + 1), joined);
    Require(joined == whole);
}

}  // namespace

int FuzzBeatTimes(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<float> times{-1.0f};  // appending keeps what is there
    LevelFileParser::AppendBeatTimes(text, times);
    Require(times.front() == -1.0f);
    // The marker goes before the count and the comparisons, which concern parsed values only.
    times.erase(times.begin());
    // One separator gives at most two values; there may be fewer, as a piece need not yield one.
    Require(times.size() <= Count(text, '#') + 1);
    for (float t : times) {
        Require(std::isfinite(t));
        // Every value reads back from its shortest text.
        char buffer[32];
        // to_chars writes no terminating zero, so the text's length comes from the returned end.
        auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, t);
        Require(error == std::errc());
        std::vector<float> again;
        LevelFileParser::AppendBeatTimes(std::string_view(buffer, static_cast<std::size_t>(end - buffer)),
                                         again);
        Require(again.size() == 1 && again[0] == t);
    }
    CheckSplit<float>(text, '#', LevelFileParser::AppendBeatTimes, times);
    return 0;
}

int FuzzPlatformTypes(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<int> codes;
    LevelFileParser::AppendPlatformTypes(text, codes);
    Require(codes.size() <= Count(text, '\n') + 1);
    for (int code : codes) {
        std::vector<int> again;
        LevelFileParser::AppendPlatformTypes(std::to_string(code), again);
        // The decimal text of a code must give that one code back, so a parsed code stands for
        // itself.
        Require(again.size() == 1 && again[0] == code);
    }
    CheckSplit<int>(text, '\n', LevelFileParser::AppendPlatformTypes, codes);
    return 0;
}
