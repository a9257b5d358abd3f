#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

#include "content/BinaryContentHelper.h"

namespace Quorvale::Synth::BinaryContent {

namespace detail {
class TrackParser;
}

// One timed event of a track.
//
// The event keeps only its fixed fields and, for a meta event, a reference to its data bytes in the
// bytes kept by the file that read it. The per-kind values are computed from those on request
// (Parameters), so an event is small and a large file reads without building values nobody asks for.
class BinaryContentEvent {
public:
    // One per-kind value. Texts and byte arrays are views of the bytes kept by the file that read the
    // event, valid as long as that file.
    using Parameter = std::variant<std::monostate, std::uint8_t, std::uint32_t, double, std::string_view,
                                   std::span<const std::uint8_t>>;
    static constexpr std::size_t kParameterCount = 5;

    // The delta time in ticks after loading; combining tracks rewrites it to the combined delta.
    std::uint32_t sampleTime = 0;
    // The delta time in ticks as read.
    std::uint32_t deltaTime = 0;
    // Ticks from the start of the event's own track, this event's delta included.
    std::uint64_t deltaTimeFromStart = 0;

private:
    // A meta event's data (from the byte after its length byte) in the file's kept bytes; null for
    // every other event.
    const std::uint8_t* payload_ = nullptr;

public:
    // The kinds are stored in a byte each, which every member of either enumeration fits: a file holds
    // many events, and this keeps one at 32 bytes.
    BinaryContentHelper::MidiMetaEvent midiMetaEvent : 8 = BinaryContentHelper::MidiMetaEvent::None;
    BinaryContentHelper::MidiChannelEvent midiChannelEvent : 8 = BinaryContentHelper::MidiChannelEvent::None;
    std::uint8_t parameter1 = 0;
    std::uint8_t parameter2 = 0;
    std::uint8_t channel = 0;

private:
    // A meta event's length byte (see payload_).
    std::uint8_t payloadLength_ = 0;

public:
    // True for every event that is not a meta event, system messages included.
    bool isChannelEvent() const { return midiMetaEvent == BinaryContentHelper::MidiMetaEvent::None; }

    // Value `index` (0 to 4) of the event's kind; empty where the kind has none:
    // - channel messages: [0] the channel (byte); note on/off and controller [1] parameter1 and
    //   [2] parameter2; program change [1] parameter1; pitch bend [1] the bend from -1 to 1 (double);
    // - text, copyright and track name: [0] the length (byte), [1] the text; instrument name, cue point,
    //   lyric and marker: [0] the text; channel prefix: [0] parameter1, [1] the byte after the length;
    //   tempo: [0] microseconds per quarter note (unsigned), [4] the length byte; SMPTE offset, time and
    //   key signature: [j] data byte j for j below the smaller of the length and 4; sequencer specific:
    //   [0] the data bytes, [4] the length byte.
    // Throws std::out_of_range for an index of 5 or more.
    Parameter Parameters(std::size_t index) const;

private:
    friend class detail::TrackParser;
};

static_assert(sizeof(BinaryContentEvent) <= 32, "a file holds many events: keep them small");

}  // namespace Quorvale::Synth::BinaryContent
