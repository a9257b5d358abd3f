#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

// Bytes that are not a Standard MIDI File.
class MidiFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One event at an absolute tick. Channel messages keep their status and one or two data bytes; a meta
// event has status 0xFF, its type in `data1` and its payload in `bytes`; a system-exclusive message has
// status 0xF0 or 0xF7 and its payload in `bytes`.
struct MidiEvent {
    std::uint32_t tick = 0;
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;
    std::uint8_t data2 = 0;
    std::vector<std::uint8_t> bytes;

    bool IsMeta(std::uint8_t type) const { return status == 0xFF && data1 == type; }
    std::uint8_t Kind() const { return status & 0xF0; }
    std::uint8_t Channel() const { return status & 0x0F; }
};

struct MidiTrack {
    std::string name;               // from the track's first name event; empty when it has none
    std::vector<MidiEvent> events;  // in tick order
};

// A sounding note, its times from the file's tempo changes.
struct MidiNote {
    int track = 0;
    std::uint8_t channel = 0;
    std::uint8_t pitch = 0;
    std::uint8_t velocity = 0;
    std::uint32_t tick = 0;
    double start = 0;  // seconds
    double end = 0;
};

// A Standard MIDI File (formats 0 and 1, ticks per quarter note or SMPTE time), read and written by the
// standard: variable-length delta times and meta lengths, running status, unknown chunks and metas
// skipped by their length.
class MidiFile {
public:
    static constexpr std::uint8_t kDrumChannel = 9;
    static constexpr std::uint8_t kMetaTrackName = 0x03;
    static constexpr std::uint8_t kMetaEndOfTrack = 0x2F;
    static constexpr std::uint8_t kMetaTempo = 0x51;

    std::uint16_t format = 1;
    // Ticks per quarter note, or (top bit set) SMPTE frames per second and ticks per frame.
    std::uint16_t division = 480;
    std::vector<MidiTrack> tracks;

    // Throws MidiFormatError naming what is wrong and where.
    static MidiFile Parse(std::span<const std::uint8_t> bytes);
    static MidiFile Load(const std::string& path);
    std::vector<std::uint8_t> Bytes() const;
    void Save(const std::string& path) const;

    // Every note of every track in start order; a note-on without its note-off ends with its track.
    std::vector<MidiNote> Notes() const;
    // Seconds at `tick`, following the tempo changes of every track (120 BPM before the first).
    double Seconds(std::uint32_t tick) const;
    // Seconds of the last event.
    double Length() const;
    // The index of the track called `name`, or -1.
    int FindTrack(const std::string& name) const;
};
