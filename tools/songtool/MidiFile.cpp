/*
 * Turns the bytes of a Standard MIDI File into tracks of events at absolute ticks and back, and
 * derives times in seconds from the tempo events. Parse walks the chunks with one Reader and hands
 * each track chunk to ReadTrack, which resolves running status so that every stored event carries
 * its own. Bytes goes the other way through TrackBytes and writes each status in full. Notes,
 * Seconds and Length build a new Clock on each call, so they follow changes made to the tracks in
 * between.
 */
#include "MidiFile.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <map>
#include <tuple>

#include "content/BinaryContentFile.h"
#include "content/BinaryContentWriter.h"
#include "engine/platform/File.h"

namespace {

using ByteVector = std::vector<std::uint8_t>;

// Reads one chunk's bytes in order; every read past the end is a MidiFormatError.
class Reader {
public:
    Reader(std::span<const std::uint8_t> data, std::string where) : data_(data), where_(std::move(where)) {}

    bool AtEnd() const { return position_ >= data_.size(); }
    std::size_t position() const { return position_; }

    std::uint8_t Byte() {
        if (AtEnd()) Fail("ends in the middle of an event");
        return data_[position_++];
    }
    // Leaves the position alone, so ReadTrack can tell a status byte from a data byte that belongs
    // to the next event.
    std::uint8_t Peek() {
        if (AtEnd()) Fail("ends in the middle of an event");
        return data_[position_];
    }
    // Big-endian, for sizes up to 4: the bytes 01 E0 give 480.
    std::uint32_t Number(int size) {
        std::uint32_t value = 0;
        for (int i = 0; i < size; ++i) value = value << 8 | Byte();
        return value;
    }
    std::uint32_t VariableLength() {
        // ReadDeltaTime hands back the number of bytes it used here. Its exceptions become format
        // errors that name the chunk and the position.
        std::uint16_t used = 0;
        try {
            std::uint32_t value =
                Quorvale::Synth::BinaryContent::BinaryContentFile::ReadDeltaTime(data_, Index(), used);
            position_ += used;
            return value;
        } catch (const std::out_of_range&) {
            Fail("ends in the middle of a variable-length number");
        } catch (const std::runtime_error&) {
            Fail("has a variable-length number longer than 4 bytes");
        }
    }
    std::span<const std::uint8_t> Take(std::size_t count) {
        // Compared with what is left, because position_ + count could wrap where size_t has 32
        // bits.
        if (count > data_.size() - position_)
            Fail("has a length of " + std::to_string(count) + " running past its end");
        auto taken = data_.subspan(position_, count);
        position_ += count;
        return taken;
    }
    [[noreturn]] void Fail(const std::string& what) const {
        throw MidiFormatError(where_ + " " + what + " (byte " + std::to_string(position_) + ")");
    }

private:
    // Clamped, so that a position beyond the int range does not turn negative.
    int Index() const { return static_cast<int>(std::min<std::size_t>(position_, 0x7FFFFFFF)); }

    // A view only: the bytes must outlive the Reader and the spans it hands out.
    std::span<const std::uint8_t> data_;
    std::string where_;
    std::size_t position_ = 0;
};

// Data bytes of a channel message by its kind: program change and channel pressure take one.
int DataBytes(std::uint8_t kind) {
    return kind == 0xC0 || kind == 0xD0 ? 1 : 2;
}

MidiTrack ReadTrack(std::span<const std::uint8_t> chunk, int number) {
    MidiTrack track;
    Reader in(chunk, "track " + std::to_string(number));
    std::uint32_t tick = 0;
    std::uint8_t running = 0;
    while (!in.AtEnd()) {
        std::uint32_t delta = in.VariableLength();
        // Tested before the addition, which would otherwise wrap to a small tick and break the
        // tick order.
        if (tick > 0xFFFFFFFFu - delta) in.Fail("is longer than 2^32 ticks");
        tick += delta;
        MidiEvent event;
        event.tick = tick;
        std::uint8_t first = in.Peek();
        // The top bit marks a status byte. In 00 90 3C 64 10 3E 64 the second event, 0x10 ticks
        // later, starts with the data byte 3E and so takes over status 90.
        if (first & 0x80) {
            in.Byte();
            event.status = first;
        } else if (running) {
            event.status = running;  // running status: the data byte is the first of this event
        } else {
            in.Fail("has a data byte without a status");
        }
        if (event.status == 0xFF) {
            event.data1 = in.Byte();
            auto payload = in.Take(in.VariableLength());
            event.bytes.assign(payload.begin(), payload.end());
            // Meta and system-exclusive events cancel running status, so the next event must bring
            // its own status byte.
            running = 0;
        } else if (event.status == 0xF0 || event.status == 0xF7) {
            auto payload = in.Take(in.VariableLength());
            event.bytes.assign(payload.begin(), payload.end());
            running = 0;
        } else if (event.status >= 0xF0) {
            in.Fail("has a system message that a file cannot hold");
        } else {
            running = event.status;
            // The mask keeps data within 0 to 127 even if the byte has its top bit set.
            event.data1 = in.Byte() & 0x7F;
            if (DataBytes(event.Kind()) == 2) event.data2 = in.Byte() & 0x7F;
        }
        // An empty name event does not settle the name; the first one with text does.
        if (event.IsMeta(MidiFile::kMetaTrackName) && track.name.empty())
            track.name.assign(event.bytes.begin(), event.bytes.end());
        bool end = event.IsMeta(MidiFile::kMetaEndOfTrack);
        track.events.push_back(std::move(event));
        // Whatever follows the end event in the chunk is ignored. A chunk that runs out without
        // one is accepted too.
        if (end) break;
    }
    return track;
}

using Quorvale::Synth::BinaryContent::BinaryContentWriter;

ByteVector TrackBytes(const MidiTrack& track) {
    ByteVector out;
    std::vector<const MidiEvent*> events;
    for (const MidiEvent& e : track.events) events.push_back(&e);
    // Sorting pointers leaves the track as it is and copies no payloads. The sort is stable
    // because the order within a tick matters, such as a note-off before the next note-on of the
    // same pitch.
    std::stable_sort(events.begin(), events.end(), [](auto* a, auto* b) { return a->tick < b->tick; });
    std::uint32_t tick = 0;
    bool ended = false;
    for (const MidiEvent* e : events) {
        if (ended) break;
        // The sort keeps this difference from going below zero: ticks 0, 480 and 720 are written
        // as 0, 480 and 240.
        BinaryContentWriter::PutDelta(out, e->tick - tick);
        tick = e->tick;
        out.push_back(e->status);
        if (e->status == 0xFF) {
            out.push_back(e->data1);
            ended = e->data1 == MidiFile::kMetaEndOfTrack;
        }
        // Meta and system-exclusive events share this form, a variable-length size and then the
        // payload.
        if (e->status >= 0xF0) {
            BinaryContentWriter::PutDelta(out, static_cast<std::uint32_t>(e->bytes.size()));
            out.insert(out.end(), e->bytes.begin(), e->bytes.end());
        } else {
            out.push_back(e->data1);
            if (DataBytes(e->Kind()) == 2) out.push_back(e->data2);
        }
    }
    // A track needs an end event; a missing one is added with a delta of 0, at the tick of the
    // last event.
    if (!ended) out.insert(out.end(), {0x00, 0xFF, MidiFile::kMetaEndOfTrack, 0x00});
    return out;
}

// Tempo changes of every track as (tick, microseconds per quarter note), in tick order.
std::vector<std::pair<std::uint32_t, std::uint32_t>> TempoChanges(const MidiFile& file) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> changes;
    for (const MidiTrack& track : file.tracks)
        for (const MidiEvent& e : track.events)
            if (e.IsMeta(MidiFile::kMetaTempo) && e.bytes.size() == 3)
                changes.emplace_back(e.tick, std::uint32_t{e.bytes[0]} << 16 | e.bytes[1] << 8 | e.bytes[2]);
    std::stable_sort(changes.begin(), changes.end(), [](auto& a, auto& b) { return a.first < b.first; });
    return changes;
}

// Converts ticks to seconds over the tempo changes; ticks are asked for in any order.
class Clock {
public:
    // Each segment keeps the seconds at which it begins. With 480 ticks per quarter note and a
    // change to 1000000 at tick 960, the first two quarters take 1.0 s, so tick 1440 lies at 2.0
    // s.
    explicit Clock(const MidiFile& file) : division_(file.division) {
        std::uint32_t tick = 0, tempo = 500000;
        double seconds = 0;
        for (auto [at, value] : TempoChanges(file)) {
            seconds += Span(at - tick, tempo);
            tick = at;
            tempo = value;
            // Of several changes on one tick the last wins; the span between them is 0, so the
            // seconds stay right.
            if (!segments_.empty() && segments_.back().tick == tick) segments_.pop_back();
            segments_.push_back({tick, tempo, seconds});
        }
        // A segment at tick 0 must exist, or Seconds would step back from the beginning of the
        // list for an early tick.
        if (segments_.empty() || segments_.front().tick != 0)
            segments_.insert(segments_.begin(), {0, 500000, 0.0});
    }
    double Seconds(std::uint32_t tick) const {
        auto after = std::upper_bound(segments_.begin(), segments_.end(), tick,
                                      [](std::uint32_t t, const Segment& s) { return t < s.tick; });
        const Segment& s = *(after - 1);
        return s.seconds + Span(tick - s.tick, s.tempo);
    }

private:
    struct Segment {
        std::uint32_t tick;
        std::uint32_t tempo;
        double seconds;
    };
    double Span(std::uint32_t ticks, std::uint32_t tempo) const {
        if (division_ & 0x8000) {
            // SMPTE: frames per second as a negative byte, ticks per frame; the tempo does not apply.
            int fps = -static_cast<std::int8_t>(division_ >> 8);
            int perFrame = division_ & 0xFF;
            // A division of 0xE728 means 25 frames of 40 ticks, so 1000 ticks last one second.
            // Zero ticks per frame gives 0 instead of a division by zero.
            return fps > 0 && perFrame > 0 ? ticks / double(fps * perFrame) : 0.0;
        }
        // Parse refuses a division of 0, but one set directly on a MidiFile can still arrive here.
        return division_ ? ticks * (tempo / 1e6) / division_ : 0.0;
    }
    std::uint16_t division_;
    std::vector<Segment> segments_;
};

}  // namespace

MidiFile MidiFile::Parse(std::span<const std::uint8_t> bytes) {
    MidiFile file;
    Reader in(bytes, "the file");
    auto chunkId = [&] {
        auto id = in.Take(4);
        return std::string(id.begin(), id.end());
    };
    // 14 bytes are the 8 of a chunk's id and length plus the shortest header. The size is tested
    // first, so a tiny input gets this message and not one from Take.
    if (bytes.size() < 14 || chunkId() != "MThd") throw MidiFormatError("not a MIDI file (no MThd header)");
    std::uint32_t headerLength = in.Number(4);
    if (headerLength < 6) in.Fail("has a header shorter than 6 bytes");
    // A longer header is taken whole, which skips the fields after the first six bytes.
    auto header = in.Take(headerLength);
    file.format = static_cast<std::uint16_t>(header[0] << 8 | header[1]);
    std::uint16_t count = static_cast<std::uint16_t>(header[2] << 8 | header[3]);
    file.division = static_cast<std::uint16_t>(header[4] << 8 | header[5]);
    if (file.format > 2) throw MidiFormatError("unknown MIDI format " + std::to_string(file.format));
    if (file.division == 0) throw MidiFormatError("a division of 0 ticks per quarter note");
    // Chunks of other kinds are skipped by their length.
    while (!in.AtEnd() && file.tracks.size() < count) {
        std::string id = chunkId();
        auto chunk = in.Take(in.Number(4));
        // Only track chunks count towards the announced number; once it is reached, the rest of
        // the file is not read.
        if (id == "MTrk") file.tracks.push_back(ReadTrack(chunk, static_cast<int>(file.tracks.size())));
    }
    if (file.tracks.size() < count)
        throw MidiFormatError("the header announces " + std::to_string(count) + " tracks, the file holds " +
                              std::to_string(file.tracks.size()));
    return file;
}

MidiFile MidiFile::Load(const std::string& path) {
    ByteVector bytes;
    if (auto error = Engine::File::ReadAllBytes(path, bytes, Engine::FileLimits::kCatalogue))
        throw std::runtime_error("cannot read " + path + ": " + error.message());
    try {
        return Parse(bytes);
    } catch (const MidiFormatError& e) {
        // Thrown again with the path, which Parse does not know.
        throw MidiFormatError(path + ": " + e.what());
    }
}

std::vector<std::uint8_t> MidiFile::Bytes() const {
    ByteVector out{'M', 'T', 'h', 'd'};
    BinaryContentWriter::PutBigEndian(out, 6, 4);
    BinaryContentWriter::PutBigEndian(out, format, 2);
    BinaryContentWriter::PutBigEndian(out, static_cast<std::uint32_t>(tracks.size()), 2);
    BinaryContentWriter::PutBigEndian(out, division, 2);
    for (const MidiTrack& track : tracks) {
        // Built before the chunk header is written, because its length goes in front of it.
        ByteVector body = TrackBytes(track);
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        BinaryContentWriter::PutBigEndian(out, static_cast<std::uint32_t>(body.size()), 4);
        out.insert(out.end(), body.begin(), body.end());
    }
    return out;
}

void MidiFile::Save(const std::string& path) const {
    ByteVector bytes = Bytes();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this test covers that as well.
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::vector<MidiNote> MidiFile::Notes() const {
    Clock clock(*this);
    std::vector<MidiNote> notes;
    for (int t = 0; t < static_cast<int>(tracks.size()); ++t) {
        // Open notes by channel and pitch; a note-off ends the earliest one.
        std::map<std::pair<int, int>, std::deque<std::size_t>> open;
        std::uint32_t last = 0;
        for (const MidiEvent& e : tracks[t].events) {
            last = e.tick;
            bool on = e.Kind() == 0x90 && e.data2 > 0;
            // A note-on with velocity 0 counts as a note-off.
            bool off = e.Kind() == 0x80 || (e.Kind() == 0x90 && e.data2 == 0);
            if (on) {
                open[{e.Channel(), e.data1}].push_back(notes.size());
                double start = clock.Seconds(e.tick);
                notes.push_back({t, e.Channel(), e.data1, e.data2, e.tick, start, start});
            } else if (off) {
                auto& waiting = open[{e.Channel(), e.data1}];
                // A note-off with no open note is skipped.
                if (waiting.empty()) continue;
                notes[waiting.front()].end = clock.Seconds(e.tick);
                waiting.pop_front();
            }
        }
        for (auto& [key, waiting] : open)
            for (std::size_t i : waiting) notes[i].end = clock.Seconds(last);
    }
    // Sorting must wait until every end is set, since the open notes are found by their unsorted
    // index. Notes on the same tick go by track, and within a track they keep their event order.
    std::stable_sort(notes.begin(), notes.end(), [](const MidiNote& a, const MidiNote& b) {
        return std::tie(a.tick, a.track) < std::tie(b.tick, b.track);
    });
    return notes;
}

// Each call collects and sorts the tempo changes again; for many ticks a shared Clock, as in
// Notes, costs less.
double MidiFile::Seconds(std::uint32_t tick) const {
    return Clock(*this).Seconds(tick);
}

double MidiFile::Length() const {
    std::uint32_t last = 0;
    for (const MidiTrack& track : tracks)
        if (!track.events.empty()) last = std::max(last, track.events.back().tick);
    return Seconds(last);
}

// The first match wins, and an empty name finds the first unnamed track.
int MidiFile::FindTrack(const std::string& name) const {
    for (std::size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i].name == name) return static_cast<int>(i);
    return -1;
}
