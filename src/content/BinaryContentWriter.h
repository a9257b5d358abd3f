#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvale::Synth::BinaryContent {

// Writes song content from note lists: a format-1 file whose first track carries the tempo, each track
// its notes as note-on and note-off events in time order (ends before starts on the same tick).
class BinaryContentWriter {
public:
    struct Note {
        std::uint32_t tick = 0;
        std::uint32_t length = 0;
        std::uint8_t pitch = 60;
        std::uint8_t velocity = 100;
        std::uint8_t channel = 0;
    };

    explicit BinaryContentWriter(std::uint16_t ticksPerQuarterNote = 480,
                                 std::uint32_t microsecondsPerQuarterNote = 500000);

    // Adds a track with these notes (in any order) and, when `name` is not empty, a track-name event.
    void AddTrack(std::span<const Note> notes, std::string_view name = {});
    std::vector<std::uint8_t> Bytes() const;

    // The file's numbers: `bytes` bytes with the most significant first, and a variable-length
    // quantity (the reader takes at most four bytes, so at most 28 bits; a larger value throws
    // std::invalid_argument).
    static void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes);
    static void PutDelta(std::vector<std::uint8_t>& out, std::uint32_t value);

private:
    std::uint16_t ticksPerQuarterNote_;
    std::uint32_t microsecondsPerQuarterNote_;
    std::vector<std::vector<std::uint8_t>> tracks_;
};

}  // namespace Quorvale::Synth::BinaryContent
