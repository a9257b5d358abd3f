/*
 * Works out an event's timing and per-kind values on demand from its packed record and the store
 * behind it. Ticks are kept as running totals, so a delta is a difference between two events, and
 * which event counts as the previous one changes once the store is combined. Values come from the
 * packed bytes for channel messages and mostly from the stored payload for meta events.
 */
#include "content/BinaryContentEvent.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Quorvale::Synth::BinaryContent {

namespace {

using ChannelEvent = BinaryContentHelper::MidiChannelEvent;
using MetaEvent = BinaryContentHelper::MidiMetaEvent;

}  // namespace

std::uint32_t BinaryContentEvent::sampleTime() const {
    if (!store_->Combined()) return deltaTime();
    // Handles from the combined list already carry their position; those from a track's list do
    // not, so the store looks it up.
    const std::uint32_t position =
        position_ != kUnknownPosition ? position_ : store_->CombinedPosition(index_);
    // The first combined event has no predecessor, so its delta is its whole tick. Otherwise, a
    // tick of 480 after one of 360 gives 120.
    if (position == 0) return packed_.tick;
    return packed_.tick - (*store_)[store_->CombinedOrder()[position - 1]].tick;
}

BinaryContentEvent BinaryContentEventList::at(std::size_t i) const {
    if (i >= count_)
        throw std::out_of_range("Event " + std::to_string(i) + " of a list of " + std::to_string(count_));
    return (*this)[i];
}

BinaryContentEvent::Parameter BinaryContentEvent::Parameters(std::size_t index) const {
    // Checked before the kind, so an index of 5 throws even for events that have no values at all.
    if (index >= kParameterCount)
        throw std::out_of_range("An event has " + std::to_string(kParameterCount) + " parameters, not " +
                                std::to_string(index + 1));
    const std::uint8_t parameter1 = packed_.parameter1;
    const std::uint8_t parameter2 = packed_.parameter2;
    if (!IsMeta()) {
        // System messages and unrecognised meta types have both kinds None and no values.
        if (midiChannelEvent() == ChannelEvent::None) return {};
        if (index == 0) return packed_.channelOrLength;
        switch (midiChannelEvent()) {
            case ChannelEvent::Note_On:
            case ChannelEvent::Note_Off:
            case ChannelEvent::Controller:
                if (index == 1) return parameter1;
                if (index == 2) return parameter2;
                return {};
            case ChannelEvent::Program_Change:
                if (index == 1) return parameter1;
                return {};
            case ChannelEvent::Pitch_Bend:
                // The two parameters form a 14-bit value, parameter2 on top, centred on 8192 and
                // scaled by 1/8192: 64 and 0 give 0, 0 and 0 give -1, while 127 and 127 give
                // 8191/8192, just under 1.
                if (index == 1) return (parameter2 * 128 + parameter1 - 8192) * 0.0001220703125;
                return {};
            default:  // aftertouch of either kind
                return {};
        }
    }

    // Data is kept for the kinds that have values, and only when they have some bytes.
    const std::uint8_t length = packed_.channelOrLength;
    // Deferred so that the store is asked only by the cases that read data, and not for an empty
    // text.
    auto payload = [this] { return store_->Payload(index_); };
    auto text = [&] {
        if (length == 0) return std::string_view();
        return std::string_view(reinterpret_cast<const char*>(payload()), length);
    };
    switch (midiMetaEvent()) {
        case MetaEvent::Text_Event:
        case MetaEvent::Copyright_Notice:
        case MetaEvent::Sequence_Or_Track_Name:
            if (index == 0) return length;
            if (index == 1) return text();
            return {};
        case MetaEvent::Instrument_Name:
        case MetaEvent::Cue_Point:
        case MetaEvent::Lyric_Text:
        case MetaEvent::Marker_Text:
            if (index == 0) return text();
            return {};
        case MetaEvent::Midi_Channel_Prefix_Assignment:
            if (index == 0) return parameter1;
            if (index == 1) return payload()[0];
            return {};
        case MetaEvent::Tempo:
            if (index == 0) {
                const std::uint8_t* data = payload();
                // Big-endian: bytes 0x07, 0xA1, 0x20 give 500000. The shifts yield a signed int,
                // so the cast is what selects the variant's 32-bit alternative.
                return static_cast<std::uint32_t>(data[0] << 16 | data[1] << 8 | data[2]);
            }
            if (index == 4) return length;
            return {};
        case MetaEvent::Smpte_Offset:
        case MetaEvent::Time_Signature:
        case MetaEvent::Key_Signature:
            // The length guards the read: with 2 data bytes, indexes 0 and 1 have values and 2
            // onwards are empty. A fifth byte is not reported.
            if (index < std::min<std::size_t>(length, 4)) return payload()[index];
            return {};
        case MetaEvent::Sequencer_Specific_Event:
            if (index == 0) {
                if (length == 0) return std::span<const std::uint8_t>();
                return std::span<const std::uint8_t>(payload(), length);
            }
            if (index == 4) return length;
            return {};
        default:  // sequence number, end of track
            return {};
    }
}

}  // namespace Quorvale::Synth::BinaryContent
