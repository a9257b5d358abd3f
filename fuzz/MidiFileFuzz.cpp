/*
 * Reads the bytes as a MIDI file, writes the result and reads it again, then checks the note times
 * and the level charted from them. Refused input ends the run early, so the later checks work on
 * files that parsed.
 */
#include "MidiFileFuzz.h"

#include <cmath>
#include <cstdlib>
#include <span>
#include <stdexcept>

#include "Charter.h"
#include "MidiFile.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// The arguments are not interchangeable: b is the reread file and may have one event more per
// track. Three events in a allow three or four in b.
bool SameEvents(const MidiFile& a, const MidiFile& b) {
    if (a.tracks.size() != b.tracks.size()) return false;
    for (std::size_t t = 0; t < a.tracks.size(); ++t) {
        const auto& x = a.tracks[t].events;
        const auto& y = b.tracks[t].events;
        // The writer adds an end of track where the file had none.
        std::size_t n = std::min(x.size(), y.size());
        if (y.size() < x.size() || y.size() > x.size() + 1) return false;
        for (std::size_t i = 0; i < n; ++i)
            if (x[i].tick != y[i].tick || x[i].status != y[i].status || x[i].data1 != y[i].data1 ||
                x[i].data2 != y[i].data2 || x[i].bytes != y[i].bytes)
                return false;
    }
    return true;
}

}  // namespace

int FuzzMidiFile(const std::uint8_t* data, std::size_t size) {
    MidiFile file;
    // Only this first read may refuse the bytes; the reread of written bytes stands outside the
    // try, so an exception there ends the program.
    try {
        file = MidiFile::Parse(std::span(data, size));
    } catch (const MidiFormatError&) {
        return 0;
    }
    // What was read is written back and read again to the same events.
    Require(SameEvents(file, MidiFile::Parse(file.Bytes())));

    double previous = 0;
    for (const MidiNote& note : file.Notes()) {
        Require(std::isfinite(note.start) && note.start >= 0 && note.end >= note.start);
        // Starts may fall back by up to 1e-9 for rounding, and notes at tick 0 are exempt from the
        // order.
        Require(note.start >= previous || note.tick == 0 || note.start + 1e-9 >= previous);
        previous = note.start;
    }
    try {
        Level level = Charter::Chart(file, {});
        Require(level.times.size() == level.codes.size());
        for (std::size_t i = 0; i < level.times.size(); ++i) {
            Require(level.codes[i] == Level::kStar || level.codes[i] == Level::kPlatform);
            // The small allowance keeps rounding from failing a gap of exactly kMinGap.
            if (i) Require(level.times[i] - level.times[i - 1] >= Level::kMinGap - 1e-9);
        }
        Require(level.times.empty() || level.codes.front() == Level::kPlatform);
    } catch (const std::runtime_error&) {  // no notes to chart
    }
    return 0;
}
