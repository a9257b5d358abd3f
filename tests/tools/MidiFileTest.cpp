/*
 * Tests reading and writing of MIDI files on three kinds of input: a composed song, a handmade
 * track using rarer encodings, and broken files. Chunk, Header and File assemble the bytes,
 * computing the lengths so that a case states just its own content. The composed song is also read
 * by BinaryContentFile, a second reader, to confirm that the written bytes mean the same to both.
 */
#include "MidiFile.h"

#include <gtest/gtest.h>

#include "Composer.h"
#include "SongFixtures.h"
#include "content/BinaryContentFile.h"

using namespace SongTesting;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A chunk is a four-character id, the body length as four bytes with the highest first, then the
// body: 300 bytes give 0, 0, 1, 44. The id must have at least four characters.
Bytes Chunk(const char* id, const Bytes& body) {
    Bytes out(id, id + 4);
    auto n = static_cast<std::uint32_t>(body.size());
    out.insert(out.end(),
               {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)});
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// Format 1 with the track count in its low byte, so at most 255 tracks. A division of 480 is split
// into 1 and 0xE0.
Bytes Header(int tracks, int division = 480) {
    return Chunk("MThd",
                 {0, 1, 0, std::uint8_t(tracks), std::uint8_t(division >> 8), std::uint8_t(division)});
}

// `tracks` is the count the header announces and is not taken from the chunks, which lets a case
// announce more than it holds.
Bytes File(std::initializer_list<Bytes> chunks, int tracks) {
    Bytes out = Header(tracks);
    for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
    return out;
}

TEST(MidiFileTest, ComposedSongReadsBackWithBothReaders) {
    MidiFile composed = Composer::Compose(Song(5, 120, 16, "Am", "funk"));
    Bytes bytes = composed.Bytes();
    MidiFile read = MidiFile::Parse(bytes);
    // Five tracks, with Lead as the last one at index 4.
    ASSERT_EQ(read.tracks.size(), 5u);
    EXPECT_EQ(read.tracks[4].name, "Lead");
    for (std::size_t t = 0; t < read.tracks.size(); ++t) {
        const auto& events = composed.tracks[t].events;
        // Writing adds an end-of-track event where the composed track has none, so the track read
        // back may be one event longer.
        bool ended = !events.empty() && events.back().IsMeta(MidiFile::kMetaEndOfTrack);
        EXPECT_EQ(read.tracks[t].events.size(), events.size() + (ended ? 0 : 1)) << "track " << t;
        EXPECT_TRUE(read.tracks[t].events.back().IsMeta(MidiFile::kMetaEndOfTrack));
    }
    // Writing what was read must give the same bytes, so nothing is lost or reordered on the way.
    EXPECT_EQ(read.Bytes(), bytes);
    // 16 bars of 2 s and one more bar for the last notes to ring.
    EXPECT_NEAR(read.Length(), 34.0, 1e-6);

    // The content reader sees the same tracks and the same note starts.
    Quorvale::Synth::BinaryContent::BinaryContentFile content(bytes);
    ASSERT_EQ(content.tracks.size(), read.tracks.size());
    // 120 BPM is 60,000,000 / 120 = 500,000 microseconds per quarter.
    EXPECT_EQ(content.MicroSecondsPerQuarterNote(), 500000u);
    std::size_t noteOns = 0;
    // A note-on with velocity 0 means note-off in MIDI, so both counts leave those out.
    for (const MidiNote& n : read.Notes()) noteOns += n.velocity > 0;
    auto starts = content.getAllMidiEventsofType(
        Quorvale::Synth::BinaryContent::BinaryContentHelper::MidiChannelEvent::Note_On,
        Quorvale::Synth::BinaryContent::BinaryContentHelper::MidiMetaEvent::None, true);
    std::size_t contentOns = 0;
    for (const auto& e : starts) contentOns += e.parameter2() > 0;
    EXPECT_EQ(contentOns, noteOns);
}

TEST(MidiFileTest, ReadsTheStandardsCorners) {
    Bytes longText(200, 'x');
    // Lengths carry 7 bits per byte, and a set top bit means another byte follows: 0x81 0x48 is 1
    // * 128 + 72 = 200, the size of longText.
    Bytes track{0x00, 0xFF, 0x03, 0x04, 'L', 'e', 'a', 'd',  // name
                0x00, 0xFF, 0x01, 0x81, 0x48};               // a text whose length takes two bytes
    track.insert(track.end(), longText.begin(), longText.end());
    // The delta time 0x83 0x60 is 3 * 128 + 96 = 480 ticks, one quarter. The tempo bytes 0x0F4240
    // are 1,000,000 microseconds.
    track.insert(track.end(),
                 {0x00, 0xFF, 0x7F, 0x03, 1,    2,    3,     // sequencer-specific: skipped by length
                  0x00, 0xFF, 0x60, 0x00,                    // an unknown meta type
                  0x00, 0x90, 60,   100,                     // note on
                  0x83, 0x60, 64,   90,                      // 480 ticks later, running status
                  0x00, 60,   0,                             // velocity 0 ends the first note
                  0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // tempo 1 s per quarter
                  0x83, 0x60, 0x80, 64,   0,                 // ends the second a quarter later
                  0x00, 0xFF, 0x2F, 0x00});
    // The chunk with an unknown id comes before the track and must be skipped without counting as
    // one.
    MidiFile file = MidiFile::Parse(File({Chunk("XFIH", {1, 2, 3}), Chunk("MTrk", track)}, 1));
    ASSERT_EQ(file.tracks.size(), 1u);
    EXPECT_EQ(file.tracks[0].name, "Lead");
    // Until a tempo event arrives MIDI assumes 120 BPM, so the first 480 ticks take 0.5 s. The
    // second note starts there, and its 480 ticks run at the new tempo: 0.5 + 1.0 = 1.5 s.
    auto notes = file.Notes();
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].pitch, 60);
    EXPECT_DOUBLE_EQ(notes[0].start, 0.0);
    EXPECT_DOUBLE_EQ(notes[0].end, 0.5);
    EXPECT_EQ(notes[1].pitch, 64);
    EXPECT_DOUBLE_EQ(notes[1].start, 0.5);
    EXPECT_DOUBLE_EQ(notes[1].end, 1.5);  // after the tempo change a quarter takes 1 s
}

TEST(MidiFileTest, RefusesBrokenFilesWithWhatIsWrong) {
    struct Case {
        const char* what;
        Bytes bytes;
        const char* message;
    };
    // The meta event declares 16 bytes and has one; the endless number sets the top bit in four
    // bytes running; the cut note lacks its velocity. The last case is written out by hand, since
    // Chunk cannot produce a false length: it declares 256 bytes and none follow.
    const Case cases[] = {
        {"no header", Chunk("MTrk", {0, 0xFF, 0x2F, 0}), "not a MIDI file"},
        {"missing track", File({}, 1), "announces 1 tracks, the file holds 0"},
        {"meta past the end", File({Chunk("MTrk", {0, 0xFF, 0x01, 0x10, 'a'})}, 1), "running past its end"},
        {"endless number", File({Chunk("MTrk", {0xFF, 0xFF, 0xFF, 0xFF, 0x00})}, 1), "longer than 4 bytes"},
        {"data first", File({Chunk("MTrk", {0, 60, 100})}, 1), "data byte without a status"},
        {"cut note", File({Chunk("MTrk", {0, 0x90, 60})}, 1), "ends in the middle"},
        {"chunk too long",
         Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 1, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 1, 0},
         "running past its end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            MidiFile::Parse(c.bytes);
            ADD_FAILURE() << "accepted";
        } catch (const MidiFormatError& e) {
            // Only MidiFormatError is caught, so another exception type fails the test; the
            // message needs to contain just the given fragment.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
