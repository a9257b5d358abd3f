#pragma once
#include <cstdint>

#include "content/BinaryContentHelper.h"

namespace Quorvale::Synth::BinaryContent {

class BinaryContentHeader {
public:
    // The header's division with its top bit cleared.
    std::int32_t deltaTicksPerQuarterNote = 0;
    BinaryContentHelper::MidiFormat MidiFormat = BinaryContentHelper::MidiFormat::SingleTrack;
    BinaryContentHelper::MidiTimeFormat TimeFormat = BinaryContentHelper::MidiTimeFormat::TicksPerBeat;

    // Keeps `format` only when it names a format (0, 1 or 2); anything else leaves the current one.
    void setMidiFormat(int format);
};

}  // namespace Quorvale::Synth::BinaryContent
