/*
 * Turns lists of notes into the bytes of a MIDI file. Each AddTrack call encodes one complete
 * track body and appends it to tracks_; Bytes then writes the header and wraps each body in a
 * chunk that states its length. The order of calls matters: tracks appear in the order they were
 * added, and the first one also carries the tempo. Bytes changes nothing, so more tracks can be
 * added after it and the file built again.
 */
#include "content/BinaryContentWriter.h"

#include <algorithm>
#include <stdexcept>

namespace Quorvale::Synth::BinaryContent {

void BinaryContentWriter::PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    // With two bytes, 0x1234 is shifted by 8 and then by 0, giving 12 34; bits above the requested
    // bytes are dropped.
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void BinaryContentWriter::PutDelta(std::vector<std::uint8_t>& out, std::uint32_t value) {
    if (value >= 1u << 28) throw std::invalid_argument("A delta time above 28 bits cannot be written");
    std::uint8_t groups[4];
    int n = 0;
    // Groups of seven bits come out lowest first and are written in reverse, with the top bit set
    // on all but the last: 200 splits into 0x48 and 0x01 and is written 81 48. Testing at the end
    // gives zero its one byte.
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (n > 1) out.push_back(groups[--n] | 0x80);
    out.push_back(groups[0]);
}

BinaryContentWriter::BinaryContentWriter(std::uint16_t ticksPerQuarterNote,
                                         std::uint32_t microsecondsPerQuarterNote)
    : ticksPerQuarterNote_(ticksPerQuarterNote), microsecondsPerQuarterNote_(microsecondsPerQuarterNote) {}

void BinaryContentWriter::AddTrack(std::span<const Note> notes, std::string_view name) {
    if (name.size() > 255) throw std::invalid_argument("A track name is at most 255 bytes");
    struct Edge {
        std::uint32_t tick;
        bool on;
        const Note* note;
    };
    std::vector<Edge> edges;
    edges.reserve(2 * notes.size());
    for (const Note& note : notes) {
        edges.push_back({note.tick, true, &note});
        edges.push_back({note.tick + note.length, false, &note});
    }
    // On one tick, notes that end there close before new ones start, and notes of no length last.
    auto rank = [](const Edge& e) { return e.on ? 1 : e.note->length == 0 ? 2 : 0; };
    // A note of no length ranks 1 for its start and 2 for its end, so it still opens before it
    // closes. The stable sort keeps the caller's order among equals.
    std::stable_sort(edges.begin(), edges.end(), [&](const Edge& a, const Edge& b) {
        return a.tick != b.tick ? a.tick < b.tick : rank(a) < rank(b);
    });

    std::vector<std::uint8_t> track;
    track.reserve(16 + name.size() + 4 * edges.size());
    if (tracks_.empty()) {
        track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03});
        PutBigEndian(track, microsecondsPerQuarterNote_, 3);
    }
    if (!name.empty()) {
        track.insert(track.end(), {0x00, 0xFF, 0x03, static_cast<std::uint8_t>(name.size())});
        track.insert(track.end(), name.begin(), name.end());
    }
    std::uint32_t tick = 0;
    for (const Edge& edge : edges) {
        // Times are stored as distances from the previous event, so the edges must already be
        // sorted or this subtraction would wrap.
        PutDelta(track, edge.tick - tick);
        tick = edge.tick;
        const Note& note = *edge.note;
        track.push_back(static_cast<std::uint8_t>((edge.on ? 0x90 : 0x80) | (note.channel & 0x0F)));
        track.push_back(note.pitch & 0x7F);
        // A note-on with velocity 0 means note-off in MIDI, so a start gets at least 1.
        track.push_back(edge.on ? std::max<std::uint8_t>(note.velocity & 0x7F, 1) : 0x40);
    }
    track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
    tracks_.push_back(std::move(track));
}

std::vector<std::uint8_t> BinaryContentWriter::Bytes() const {
    std::vector<std::uint8_t> out{'M', 'T', 'h', 'd'};
    PutBigEndian(out, 6, 4);
    PutBigEndian(out, 1, 2);
    PutBigEndian(out, static_cast<std::uint32_t>(tracks_.size()), 2);
    // A set top bit would mark the division as SMPTE time instead of ticks per quarter note.
    PutBigEndian(out, ticksPerQuarterNote_ & 0x7FFF, 2);
    for (const auto& track : tracks_) {
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        PutBigEndian(out, static_cast<std::uint32_t>(track.size()), 4);
        out.insert(out.end(), track.begin(), track.end());
    }
    return out;
}

}  // namespace Quorvale::Synth::BinaryContent
