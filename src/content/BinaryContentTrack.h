#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/BinaryContentEvent.h"

namespace Quorvale::Synth::BinaryContent {

// One track chunk, or all tracks merged. The events belong to the file that read them; a file's tracks
// and its combined track view the same events.
class BinaryContentTrack {
public:
    // 0x9n messages in the track, velocity 0 included.
    std::uint32_t notesPlayed = 0;
    // Sum of the events' sampleTime, in ticks.
    std::uint64_t totalTime = 0;
    // Distinct program numbers in order of first appearance, each list starting with 0: channel 9 in
    // drumPrograms, every other channel in programs.
    std::vector<std::uint8_t> programs{0};
    std::vector<std::uint8_t> drumPrograms{0};
    BinaryContentEventList midiEvents;
    // Texts of the track's last track-name, lyric and marker events.
    std::optional<std::string> trackName;
    std::optional<std::string> lyricText;
    std::optional<std::string> markerText;
};

}  // namespace Quorvale::Synth::BinaryContent
