#pragma once
#include <cstdint>

namespace Quorvale::Synth::BinaryContent {

// The enumerations of the song-content format.
struct BinaryContentHelper {
    enum class MidiFormat : std::int32_t { SingleTrack = 0, MultiTrack = 1, MultiSong = 2 };

    enum class MidiTimeFormat : std::int32_t { TicksPerBeat = 0, FamesPerSecond = 1 };

    // The kind of a channel message; None for meta, system and unrecognised events.
    enum class MidiChannelEvent : std::int32_t {
        None = 0,
        Note_On = 1,   // 0x9n with a velocity other than 0
        Note_Off = 2,  // 0x8n, and 0x9n with velocity 0
        Note_Aftertouch = 3,
        Controller = 4,
        Program_Change = 5,
        Channel_Aftertouch = 6,
        Pitch_Bend = 7,
        Unknown = 8,
    };

    // The kind of a meta event; None for everything else, unrecognised meta types included.
    enum class MidiMetaEvent : std::int32_t {
        None = 0,
        Sequence_Number = 1,
        Text_Event = 2,
        Copyright_Notice = 3,
        Sequence_Or_Track_Name = 4,
        Instrument_Name = 5,
        Lyric_Text = 6,
        Marker_Text = 7,
        Cue_Point = 8,
        Midi_Channel_Prefix_Assignment = 9,
        End_of_Track = 10,
        Tempo = 11,
        Smpte_Offset = 12,
        Time_Signature = 13,
        Key_Signature = 14,
        Sequencer_Specific_Event = 15,
        Unknown = 16,
    };
};

}  // namespace Quorvale::Synth::BinaryContent
