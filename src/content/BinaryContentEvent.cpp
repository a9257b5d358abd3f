#include "content/BinaryContentEvent.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace Quorvale::Synth::BinaryContent {

namespace {

using ChannelEvent = BinaryContentHelper::MidiChannelEvent;
using MetaEvent = BinaryContentHelper::MidiMetaEvent;

}  // namespace

BinaryContentEvent::Parameter BinaryContentEvent::Parameters(std::size_t index) const {
    if (index >= kParameterCount)
        throw std::out_of_range("An event has " + std::to_string(kParameterCount) + " parameters, not " +
                                std::to_string(index + 1));
    if (midiMetaEvent == MetaEvent::None) {
        // System messages and unrecognised meta types have both kinds None and no values.
        if (midiChannelEvent == ChannelEvent::None) return {};
        if (index == 0) return channel;
        switch (midiChannelEvent) {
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
                if (index == 1) return (parameter2 * 128 + parameter1 - 8192) * 0.0001220703125;
                return {};
            default:  // aftertouch of either kind
                return {};
        }
    }

    auto text = [this] { return std::string_view(reinterpret_cast<const char*>(payload_), payloadLength_); };
    switch (midiMetaEvent) {
        case MetaEvent::Text_Event:
        case MetaEvent::Copyright_Notice:
        case MetaEvent::Sequence_Or_Track_Name:
            if (index == 0) return payloadLength_;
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
            if (index == 1) return payload_[0];
            return {};
        case MetaEvent::Tempo:
            if (index == 0)
                return static_cast<std::uint32_t>(payload_[0] << 16 | payload_[1] << 8 | payload_[2]);
            if (index == 4) return payloadLength_;
            return {};
        case MetaEvent::Smpte_Offset:
        case MetaEvent::Time_Signature:
        case MetaEvent::Key_Signature:
            if (index < std::min<std::size_t>(payloadLength_, 4)) return payload_[index];
            return {};
        case MetaEvent::Sequencer_Specific_Event:
            if (index == 0) return std::span<const std::uint8_t>(payload_, payloadLength_);
            if (index == 4) return payloadLength_;
            return {};
        default:  // sequence number, end of track
            return {};
    }
}

}  // namespace Quorvale::Synth::BinaryContent
