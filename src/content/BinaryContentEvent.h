#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "content/BinaryContentHelper.h"

namespace Quorvale::Synth::BinaryContent {

// One timed event of a track.
class BinaryContentEvent {
public:
    // One per-kind value. Texts and byte arrays are views of the bytes kept by the file that read the
    // event, valid as long as that file.
    using Parameter = std::variant<std::monostate, std::uint8_t, std::uint32_t, double, std::string_view,
                                   std::span<const std::uint8_t>>;

    // The delta time in ticks after loading; combining tracks rewrites it to the combined delta.
    std::uint32_t sampleTime = 0;
    // The delta time in ticks as read.
    std::uint32_t deltaTime = 0;
    // Ticks from the start of the event's own track, this event's delta included.
    std::uint64_t deltaTimeFromStart = 0;
    BinaryContentHelper::MidiMetaEvent midiMetaEvent = BinaryContentHelper::MidiMetaEvent::None;
    BinaryContentHelper::MidiChannelEvent midiChannelEvent = BinaryContentHelper::MidiChannelEvent::None;
    std::array<Parameter, 5> Parameters;
    std::uint8_t parameter1 = 0;
    std::uint8_t parameter2 = 0;
    std::uint8_t channel = 0;

    // True for every event that is not a meta event, system messages included.
    bool isChannelEvent() const { return midiMetaEvent == BinaryContentHelper::MidiMetaEvent::None; }
};

}  // namespace Quorvale::Synth::BinaryContent
