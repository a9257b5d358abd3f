/*
 * Feeds hand-built MIDI bytes to the content loader and checks the events, track summaries and
 * errors that come out. The constructor parses the whole input, so most tests build bytes with the
 * shared helpers, construct a file and then read its tracks. CombinedTrack is a separate, later
 * step that merges several tracks by tick and rewrites the sample times of the events the tracks
 * share. The merge is checked on a small case, on a tick counter that wraps and against a stable
 * sort of random tracks. Malformed input must surface as one load error that carries the specific
 * cause.
 */
#include "content/BinaryContentFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/BinaryContentLoadError.h"
#include "content/ContentBytes.h"

using namespace Quorvale::Synth::BinaryContent;
using namespace Testing;
using Channel = BinaryContentHelper::MidiChannelEvent;
using Meta = BinaryContentHelper::MidiMetaEvent;

namespace {

// The cause of a failed load; fails the test when the load succeeds.
std::string LoadFailure(const Bytes& bytes) {
    try {
        BinaryContentFile file(bytes);
    } catch (const BinaryContentLoadError& error) {
        EXPECT_STREQ(error.what(), "Midi Failed to Load!");
        return error.causeMessage();
    }
    // ADD_FAILURE records the failure but does not stop the test, so an empty cause is returned,
    // which no expected text can match.
    ADD_FAILURE() << "the load succeeded";
    return {};
}

// Takes its argument by value, so the caller's bytes stay whole. A size above the current one
// would pad with zeros instead of cutting.
Bytes Cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

// The event index comes before the track index. Both go through at(), so a missing event throws
// instead of reading out of range, and the event is returned as a copy.
BinaryContentEvent EventOf(const BinaryContentFile& file, std::size_t index, std::size_t track = 0) {
    return file.tracks.at(track).midiEvents.at(index);
}

TEST(BinaryContentFileTest, HeaderDivisionGivesTicksOrFramesAndUnknownFormatsAreIgnored) {
    struct Case {
        std::uint16_t division;
        std::uint16_t format;
        std::int32_t ticks;
        BinaryContentHelper::MidiTimeFormat timeFormat;
        BinaryContentHelper::MidiFormat midiFormat;
    };
    // The top bit of the division selects the time format and is dropped from the value: 0xE728
    // has it set, leaving 0x6728, while 0x0060 is plainly 96 ticks. Format 7 is not a known one
    // and leaves the header at SingleTrack.
    for (Case c : {Case{0x0060, 1, 96, BinaryContentHelper::MidiTimeFormat::TicksPerBeat,
                        BinaryContentHelper::MidiFormat::MultiTrack},
                   Case{0xE728, 2, 0x6728, BinaryContentHelper::MidiTimeFormat::FamesPerSecond,
                        BinaryContentHelper::MidiFormat::MultiSong},
                   Case{0x01E0, 7, 480, BinaryContentHelper::MidiTimeFormat::TicksPerBeat,
                        BinaryContentHelper::MidiFormat::SingleTrack}}) {
        SCOPED_TRACE(c.division);
        BinaryContentFile file(Header(0, c.division, c.format));
        EXPECT_EQ(file.MidiHeader().deltaTicksPerQuarterNote, c.ticks);
        EXPECT_EQ(file.MidiHeader().TimeFormat, c.timeFormat);
        EXPECT_EQ(file.MidiHeader().MidiFormat, c.midiFormat);
        EXPECT_TRUE(file.tracks.empty());
        // The tempo defaults agree with each other: 60,000,000 microseconds a minute / 500,000 a
        // beat = 120 beats. With no tracks, nothing in the input could have set them.
        EXPECT_EQ(file.BPM, 120u);
        EXPECT_EQ(file.MPQN, 500000u);
    }
}

TEST(BinaryContentFileTest, NotesWithRunningStatusAndDeltasFromTheTrackStart) {
    // Three events: 90 3C 64 at delta 0, then 3C 00 at delta 0x10 under the running status 90,
    // then 85 3E 40 at delta 81 00, which is 128. The ticks are therefore 0, 16 and 144.
    BinaryContentFile file(File({{0x00, 0x90, 0x3C, 0x64, 0x10, 0x3C, 0x00, 0x81, 0x00, 0x85, 0x3E, 0x40}}));
    const auto& track = file.tracks.at(0);
    ASSERT_EQ(track.midiEvents.size(), 3u);
    // EventOf returns a temporary; binding it to a const reference keeps it alive to the end of
    // the test.
    const auto& on = EventOf(file, 0);
    EXPECT_EQ(on.midiChannelEvent(), Channel::Note_On);
    EXPECT_EQ(on.parameter1(), 60);
    EXPECT_EQ(on.parameter2(), 100);
    EXPECT_EQ(on.deltaTimeFromStart(), 0u);
    const auto& off = EventOf(file, 1);
    // The status is still 0x90, but a note-on with velocity 0 is reported as a note-off.
    EXPECT_EQ(off.midiChannelEvent(), Channel::Note_Off);
    EXPECT_EQ(off.parameter1(), 60);
    EXPECT_EQ(off.deltaTimeFromStart(), 16u);
    EXPECT_EQ(std::get<std::uint8_t>(off.Parameters(1)), 60);
    EXPECT_EQ(std::get<std::uint8_t>(off.Parameters(2)), 0);
    const auto& noteOff = EventOf(file, 2);
    EXPECT_EQ(noteOff.midiChannelEvent(), Channel::Note_Off);
    EXPECT_EQ(noteOff.channel(), 5);
    EXPECT_EQ(std::get<std::uint8_t>(noteOff.Parameters(0)), 5);
    EXPECT_EQ(noteOff.deltaTime(), 128u);
    EXPECT_EQ(noteOff.deltaTimeFromStart(), 144u);
    // Two of the three events count. That fits counting the 0x9n messages, the one with velocity 0
    // included, and leaving out the 0x85 one.
    EXPECT_EQ(track.notesPlayed, 2u);
    EXPECT_EQ(track.totalTime, 144u);
}

TEST(BinaryContentFileTest, VariableLengthQuantities) {
    struct Case {
        Bytes bytes;
        std::uint32_t value;
        std::uint16_t length;
    };
    // Each byte adds seven bits, and a clear top bit ends the number: 81 00 is 1 * 128 + 0 = 128,
    // and FF FF FF 7F is 2^28 - 1. In the last case 00 ends it at once, so 0x99 is not read and
    // the length is 1.
    for (const Case& c : {Case{{0x81, 0x00}, 128, 2}, Case{{0x7F}, 127, 1},
                          Case{{0xFF, 0xFF, 0xFF, 0x7F}, 268435455, 4}, Case{{0x00, 0x99}, 0, 1}}) {
        std::uint16_t length = 0;
        EXPECT_EQ(BinaryContentFile::ReadDeltaTime(c.bytes, 0, length), c.value);
        EXPECT_EQ(length, c.length);
    }
    std::uint16_t length = 0;
    // A fourth byte with its top bit still set is refused as too long, whereas input that ends
    // while another byte is due gives a different exception type.
    Bytes tooLong{0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    EXPECT_THROW(BinaryContentFile::ReadDeltaTime(tooLong, 0, length), std::runtime_error);
    Bytes cut{0x81};
    EXPECT_THROW(BinaryContentFile::ReadDeltaTime(cut, 0, length), std::out_of_range);
}

TEST(BinaryContentFileTest, MetaEventsStoreTheirValuesAndTheTrackTexts) {
    // The numbers at the right are the event indices used below. All deltas are 0, so only the
    // order in the file tells the events apart.
    Bytes events = Concat({
        Tempo(500000),                                        // 0
        {0x00, 0xFF, 0x01, 0x05, 'h', 0xC3, 0xA9, 'l', 'o'},  // 1: text, "hélo" in 5 bytes
        {0x00, 0xFF, 0x03, 0x02, 'A', 'B'},                   // 2: track name
        {0x00, 0xFF, 0x03, 0x02, 'C', 'D'},                   // 3: the last name counts
        {0x00, 0xFF, 0x05, 0x01, 'l'},                        // 4: lyric
        {0x00, 0xFF, 0x06, 0x01, 'm'},                        // 5: marker
        {0x00, 0xFF, 0x20, 0x01, 0x07},                       // 6: channel prefix
        {0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8},                // 7: time signature
        {0x00, 0xFF, 0x59, 0x02, 0xFE, 0x01},                 // 8: key signature, 2 bytes
        {0x00, 0xFF, 0x7F, 0x03, 1, 2, 3},                    // 9: sequencer specific
        {0x00, 0xFF, 0x2F, 0x00},                             // 10
    });
    BinaryContentFile file(File({events}));
    const auto& track = file.tracks.at(0);
    ASSERT_EQ(track.midiEvents.size(), 11u);

    EXPECT_EQ(EventOf(file, 0).midiMetaEvent(), Meta::Tempo);
    EXPECT_EQ(std::get<std::uint32_t>(EventOf(file, 0).Parameters(0)), 500000u);
    EXPECT_EQ(std::get<std::uint8_t>(EventOf(file, 0).Parameters(4)), 3);
    // The tempo event advances 6 bytes from its status: the text event is read next.
    EXPECT_EQ(EventOf(file, 1).midiMetaEvent(), Meta::Text_Event);
    EXPECT_EQ(std::get<std::string_view>(EventOf(file, 1).Parameters(1)), "h\xC3\xA9lo");
    EXPECT_EQ(EventOf(file, 1).parameter1(), 5);
    EXPECT_EQ(std::get<std::uint8_t>(EventOf(file, 1).Parameters(0)), 5);
    EXPECT_EQ(track.trackName, "CD");
    EXPECT_EQ(track.lyricText, "l");
    EXPECT_EQ(track.markerText, "m");
    EXPECT_EQ(EventOf(file, 6).midiMetaEvent(), Meta::Midi_Channel_Prefix_Assignment);
    EXPECT_EQ(std::get<std::uint8_t>(EventOf(file, 6).Parameters(1)), 7);
    EXPECT_EQ(std::get<std::uint8_t>(EventOf(file, 7).Parameters(3)), 8);
    EXPECT_EQ(std::get<std::uint8_t>(EventOf(file, 8).Parameters(1)), 1);
    // A slot that the event does not fill holds monostate, so asking for it is not an error; the
    // key signature has just its two bytes, in slots 0 and 1.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(EventOf(file, 8).Parameters(2)));
    // The span is used after the temporary event it came from is gone, so it must view storage
    // that the event itself does not own.
    auto sequencerData = std::get<std::span<const std::uint8_t>>(EventOf(file, 9).Parameters(0));
    EXPECT_EQ(Bytes(sequencerData.begin(), sequencerData.end()), (Bytes{1, 2, 3}));
    EXPECT_EQ(EventOf(file, 10).midiMetaEvent(), Meta::End_of_Track);
    EXPECT_FALSE(EventOf(file, 10).isChannelEvent());
}

TEST(BinaryContentFileTest, UnknownMetaTypesStepOverTheStatusByteOnly) {
    // FF 21 is unknown: reading resumes at 0x21, a delta of 33, and 01 then continues the meta status
    // as a text event of length 2.
    BinaryContentFile file(File({{0x00, 0xFF, 0x21, 0x01, 0x02, 'o', 'k'}}));
    const auto& track = file.tracks.at(0);
    ASSERT_EQ(track.midiEvents.size(), 2u);
    EXPECT_EQ(EventOf(file, 0).midiMetaEvent(), Meta::None);
    // With no meta type set, an event reports itself as a channel event, even though its status
    // byte was FF.
    EXPECT_TRUE(EventOf(file, 0).isChannelEvent());
    EXPECT_EQ(EventOf(file, 1).midiMetaEvent(), Meta::Text_Event);
    EXPECT_EQ(EventOf(file, 1).deltaTime(), 0x21u);
    EXPECT_EQ(std::get<std::string_view>(EventOf(file, 1).Parameters(1)), "ok");
}

TEST(BinaryContentFileTest, SystemMessagesSkipToTheirEndByte) {
    // The first message runs from F0 to the F7 that ends it, data bytes included. The second has
    // F7 as its status and ends right there. Both still leave an event without a type, so the
    // note-on has index 2.
    BinaryContentFile file(File({{0x00, 0xF0, 0x05, 0x7E, 0x7F, 0xF7, 0x00, 0xF7, 0x00, 0x90, 0x40, 0x50}}));
    const auto& track = file.tracks.at(0);
    ASSERT_EQ(track.midiEvents.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(EventOf(file, i).midiChannelEvent(), Channel::None);
        EXPECT_EQ(EventOf(file, i).midiMetaEvent(), Meta::None);
    }
    EXPECT_EQ(EventOf(file, 2).midiChannelEvent(), Channel::Note_On);
    EXPECT_EQ(EventOf(file, 2).parameter1(), 0x40);
}

TEST(BinaryContentFileTest, ChannelMessagesOfEveryKind) {
    // Nine events in all, indices 0 to 8; the second bend has no status byte of its own and takes
    // index 4. The low half of a status byte is the channel, so 0xA1 is on channel 1.
    BinaryContentFile file(File({{
        0x00, 0xA1, 0x40, 0x22,  // aftertouch
        0x00, 0xB2, 0x07, 0x64,  // controller
        0x00, 0xD3, 0x11,        // channel aftertouch
        0x00, 0xE4, 0x00, 0x00,  // bend -1
        0x00, 0x00, 0x40,        // bend 0, running status
        0x00, 0xC0, 0x05,        // programs
        0x00, 0xC0, 0x05, 0x00, 0xC9, 0x00, 0x00, 0xC9, 0x19,
    }}));
    struct Case {
        std::size_t index;
        Channel kind;
        std::uint8_t channel;
        std::uint8_t parameter1;
    };
    // Index 4 is left out because its value is checked below, and 6 to 8 matter only through the
    // program lists.
    for (Case c : {Case{0, Channel::Note_Aftertouch, 1, 0x40}, Case{1, Channel::Controller, 2, 0x07},
                   Case{2, Channel::Channel_Aftertouch, 3, 0x11}, Case{3, Channel::Pitch_Bend, 4, 0},
                   Case{5, Channel::Program_Change, 0, 5}}) {
        EXPECT_EQ(EventOf(file, c.index).midiChannelEvent(), c.kind) << c.index;
        EXPECT_EQ(EventOf(file, c.index).channel(), c.channel) << c.index;
        EXPECT_EQ(EventOf(file, c.index).parameter1(), c.parameter1) << c.index;
    }
    EXPECT_EQ(std::get<std::uint8_t>(EventOf(file, 1).Parameters(2)), 0x64);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(EventOf(file, 0).Parameters(1)));
    // Bend data is two seven-bit halves, low one first: 00 00 is the lowest value and maps to -1,
    // while 00 40 is 0x40 * 128 = 8192, the middle, and maps to 0.
    EXPECT_DOUBLE_EQ(std::get<double>(EventOf(file, 3).Parameters(1)), -1.0);
    EXPECT_DOUBLE_EQ(std::get<double>(EventOf(file, 4).Parameters(1)), 0.0);
    EXPECT_THROW(EventOf(file, 0).Parameters(BinaryContentEvent::kParameterCount), std::out_of_range);
    const auto& track = file.tracks.at(0);
    // Program 5 is sent twice but listed once, and 0 is listed though channel 0 never selects it.
    // Programs sent on channel 9 go to the drum list instead.
    EXPECT_EQ(track.programs, (Bytes{0, 5}));
    EXPECT_EQ(track.drumPrograms, (Bytes{0, 0x19}));
}

TEST(BinaryContentFileTest, CombiningOrdersByTickThenTrackAndRewritesSampleTimes) {
    // Track 1: ticks 0 and 10. Track 2: ticks 5 and 10, with a program change to 3.
    BinaryContentFile file(
        File({{0x00, 0x90, 0x3C, 0x40, 0x0A, 0x80, 0x3C, 0x40}, {0x05, 0xC1, 0x03, 0x05, 0x91, 0x3E, 0x40}}));
    // Loading does not merge; the combined track is built by the first call to CombinedTrack.
    EXPECT_FALSE(file.combinedTrack);
    BinaryContentTrack* combined = file.CombinedTrack();
    ASSERT_NE(combined, nullptr);
    // The merged ticks are 0, 5, 10 and 10. On the tie at 10 the event of the earlier track comes
    // first.
    std::vector<BinaryContentEvent> expected{EventOf(file, 0, 0), EventOf(file, 0, 1), EventOf(file, 1, 0),
                                             EventOf(file, 1, 1)};
    ASSERT_EQ(combined->midiEvents.size(), 4u);
    std::vector<std::uint32_t> deltas;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(combined->midiEvents[i], expected[i]) << i;
        deltas.push_back(combined->midiEvents[i].sampleTime());
    }
    // A sample time is the distance to the previous event of the merged order: 0, 5 - 0, 10 - 5
    // and 10 - 10.
    EXPECT_EQ(deltas, (std::vector<std::uint32_t>{0, 5, 5, 0}));
    EXPECT_EQ(combined->totalTime, 10u);
    EXPECT_EQ(combined->notesPlayed, 2u);
    EXPECT_EQ(combined->programs, (Bytes{0, 3}));
    // The tracks see the same events, now with the combined deltas; their own readings stay.
    EXPECT_EQ(EventOf(file, 1, 0).sampleTime(), 5u);
    EXPECT_EQ(EventOf(file, 1, 1).sampleTime(), 0u);
    EXPECT_EQ(EventOf(file, 1, 1).deltaTime(), 5u);
    EXPECT_EQ(EventOf(file, 1, 1).deltaTimeFromStart(), 10u);
    // Asking again keeps the one combined track.
    EXPECT_EQ(file.CombinedTrack(), combined);
    // A repeated call must not work the deltas out again from values that the first merge already
    // rewrote.
    EXPECT_EQ(combined->midiEvents[1].sampleTime(), 5u);

    // With several tracks the matches come back in merged order, here one from each track.
    auto ons = file.getAllMidiEventsofType(Channel::Note_On, Meta::None, false);
    ASSERT_EQ(ons.size(), 2u);
    EXPECT_EQ(ons[0], expected[0]);
    EXPECT_EQ(ons[1], expected[3]);
}

TEST(BinaryContentFileTest, CombiningOrdersTheThirtyTwoBitTicksOfManyTracksEvenWhenATrackWrapsAround) {
    // Track 1 reaches tick 16 x 0x0FFFFFFF, then wraps around to tick 16; tracks 2 and 3 have one event
    // each, at ticks 10 and 20. The order is that of the 32-bit ticks, whatever order a track's come in.
    constexpr std::uint32_t kLongest = 0x0FFFFFFF;
    // kLongest is the largest four-byte quantity, 2^28 - 1. Sixteen of them reach 2^32 - 16, which
    // still fits in 32 bits; the closing delta of 0x20 passes the limit and lands on tick 16.
    Bytes wrapping = Concat({Vlq(kLongest), {0x90, 0x3C, 0x40}});
    for (int i = 1; i < 16; ++i) wrapping = Concat({wrapping, Vlq(kLongest), {0x3C, 0x40}});
    wrapping = Concat({wrapping, {0x20, 0x3C, 0x00}});
    // The other two tracks sit on either side of the wrapped event, at 10 and 20, so its place
    // between them shows that 32-bit ticks decide the order.
    BinaryContentFile file(File({wrapping, {0x0A, 0x91, 0x3E, 0x40}, {0x14, 0x92, 0x40, 0x40}}));
    BinaryContentTrack* combined = file.CombinedTrack();
    ASSERT_NE(combined, nullptr);
    ASSERT_EQ(combined->midiEvents.size(), 19u);

    std::vector<BinaryContentEvent> expected{EventOf(file, 0, 1), EventOf(file, 16, 0), EventOf(file, 0, 2)};
    // Ticks 10, 16 and 20 give deltas 10, 6 and 4, and the next event, at kLongest, is kLongest -
    // 20 further on. The remaining fifteen are each kLongest apart.
    std::vector<std::uint32_t> deltas{10, 6, 4, kLongest - 20};
    for (std::size_t i = 0; i < 16; ++i) expected.push_back(EventOf(file, i, 0));
    deltas.resize(19, kLongest);
    for (std::size_t i = 0; i < 19; ++i) {
        EXPECT_EQ(combined->midiEvents[i], expected[i]) << i;
        EXPECT_EQ(combined->midiEvents[i].sampleTime(), deltas[i]) << i;
    }
    // The total is the tick of the last merged event, while the wrapped event keeps its full
    // 64-bit time of 2^32 + 16.
    EXPECT_EQ(combined->totalTime, 16ull * kLongest);
    EXPECT_EQ(EventOf(file, 16, 0).deltaTimeFromStart(), 16ull * kLongest + 32);
}

TEST(BinaryContentFileTest, CombiningManyEventsMatchesAStableSortByTick) {
    // Random tracks from dense (many events on one tick) to sparse (thousands of ticks between
    // events), with running status and messages of one and two data bytes, against a plain stable sort
    // of (tick, track, file order). The merge orders the 32-bit ticks, which the sparsest case wraps.
    struct Case {
        int tracks;
        int events;
        std::uint32_t widestGap;
    };
    // The last case passes 2^32 because gaps average about 1,500,000, and 3000 of them add up to
    // some 4.5 billion.
    for (Case c : {Case{3, 5000, 2}, Case{16, 3000, 240}, Case{5, 4000, 5000}, Case{2, 3000, 3000000}}) {
        SCOPED_TRACE(c.widestGap);
        // The seed comes from the case itself, so every run builds the same tracks and a failure
        // can be repeated.
        std::uint32_t seed = c.widestGap;
        auto next = [&](std::uint32_t range) {
            seed = seed * 1664525u + 1013904223u;
            // The low bits of such a generator repeat after a short cycle, so they are shifted
            // out. The range must not be 0.
            return (seed >> 8) % range;
        };
        std::vector<Bytes> tracks(static_cast<std::size_t>(c.tracks));
        struct Placed {
            // Kept in 64 bits to compare with deltaTimeFromStart; the sort and the sample times
            // cut it down to 32.
            std::uint64_t tick;
            std::size_t track;
            std::size_t index;
        };
        std::vector<Placed> reference;
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            std::uint64_t tick = 0;
            std::uint8_t status = 0;
            for (std::size_t e = 0; e < static_cast<std::size_t>(c.events); ++e) {
                const std::uint32_t gap = next(c.widestGap);
                tick += gap;
                Bytes delta = Vlq(gap);
                tracks[t].insert(tracks[t].end(), delta.begin(), delta.end());
                // A status byte two times in three, or where it changes; a channel pressure (one data
                // byte) now and then.
                const bool pressure = next(5) == 0;
                const std::uint8_t wanted = pressure ? 0xD2 : 0x93;
                // The assignment inside push_back records the new running status. Since status
                // starts at 0, the first event of a track always gets its status byte.
                if (wanted != status || next(3) != 0) tracks[t].push_back(status = wanted);
                tracks[t].push_back(static_cast<std::uint8_t>(next(128)));
                if (!pressure) tracks[t].push_back(static_cast<std::uint8_t>(next(128)));
                // Entries are added track by track and in file order, which is the tie order that
                // the stable sort then preserves.
                reference.push_back({tick, t, e});
            }
        }
        Bytes bytes = Header(static_cast<std::uint16_t>(tracks.size()));
        for (const Bytes& events : tracks) bytes = Concat({bytes, Track(events)});
        std::stable_sort(reference.begin(), reference.end(), [](const Placed& a, const Placed& b) {
            // Comparing full 64-bit ticks would put wrapped events last and disagree with the
            // merge.
            return static_cast<std::uint32_t>(a.tick) < static_cast<std::uint32_t>(b.tick);
        });

        BinaryContentFile file(bytes);
        for (std::size_t t = 0; t < tracks.size(); ++t) {
            const auto& events = file.tracks[t].midiEvents;
            // Checked before merging, so that a parsing mistake is not taken for a wrong merge
            // order.
            ASSERT_EQ(events.size(), static_cast<std::size_t>(c.events));
        }
        BinaryContentTrack* combined = file.CombinedTrack();
        ASSERT_NE(combined, nullptr);
        ASSERT_EQ(combined->midiEvents.size(), reference.size());
        std::uint32_t before = 0;
        for (std::size_t i = 0; i < reference.size(); ++i) {
            const Placed& p = reference[i];
            const BinaryContentEvent event = combined->midiEvents[i];
            ASSERT_EQ(event, EventOf(file, p.index, p.track)) << i;
            ASSERT_EQ(event.deltaTimeFromStart(), p.tick) << i;
            // Both sides are 32-bit, and the reference is sorted by that value, so the subtraction
            // does not go below zero.
            ASSERT_EQ(event.sampleTime(), static_cast<std::uint32_t>(p.tick) - before) << i;
            before = static_cast<std::uint32_t>(p.tick);
        }
    }
}

TEST(BinaryContentFileTest, OneTrackHasNoCombinedTrackAndQueriesReadTheTrack) {
    BinaryContentFile file(File({Concat({Tempo(400000), {0x00, 0x90, 0x3C, 0x40}})}));
    // Null is the normal answer for a single track, so callers must test for it; the query then
    // reads the track's own events.
    EXPECT_EQ(file.CombinedTrack(), nullptr);
    auto tempos = file.getAllMidiEventsofType(Channel::None, Meta::Tempo, false);
    ASSERT_EQ(tempos.size(), 1u);
    EXPECT_EQ(tempos[0], EventOf(file, 0));
}

TEST(BinaryContentFileTest, MalformedInputFailsWithItsCause) {
    // A valid track placed before a broken one, to show that an error in a later track still fails
    // the whole load.
    Bytes goodTrack = Track({0x00, 0x90, 0x3C, 0x40});
    struct Case {
        const char* name;
        Bytes bytes;
        std::string cause;  // a part of the cause's message
    };
    for (const Case& c : {
             // The cases follow the order of reading: file header, track headers, then events.
             // Sizes count as signed, so 0xFFFF tracks means -1 and a length of 0x80000000 is
             // negative. For the event cases the bytes stop inside a delta, before a status or
             // within the data.
             Case{"empty", {}, "Not a valid midi file!"},
             Case{"wrong magic", Concat({{'R', 'I', 'F', 'F'}, BigEndian(6, 4)}), "Not a valid midi file!"},
             Case{"truncated header", Cut(Header(1), 11), "end of content"},
             Case{"negative track count", Header(0xFFFF), "Negative track count"},
             Case{"missing track", Header(2), "Invalid track!"},
             Case{"wrong track id", Concat({Header(1), {'M', 'T', 'r', 'x'}, BigEndian(0, 4)}),
                  "Invalid track!"},
             Case{"track length cut", Concat({Header(1), {'M', 'T', 'r', 'k', 0x00, 0x00}}),
                  "end of content"},
             Case{"negative track length",
                  Concat({Header(1), {'M', 'T', 'r', 'k'}, BigEndian(0x80000000u, 4)}),
                  "Negative track length"},
             Case{"truncated track", Concat({Header(1), Track({0x00, 0x90, 0x3C, 0x40}, 40)}), "truncated"},
             Case{"second track truncated", Concat({Header(2), goodTrack, Track({0x00, 0x90}, 4)}),
                  "truncated"},
             Case{"bad variable-length quantity", File({{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x90, 0x3C, 0x40}}),
                  "Invalid Var Int"},
             Case{"delta past the end", File({{0x00, 0x90, 0x3C, 0x40, 0x81}}), "past"},
             Case{"status past the end", File({{0x00, 0x90, 0x3C, 0x40, 0x00}}), "past"},
             Case{"note past the end", File({{0x00, 0x90, 0x3C}}), "past"},
             Case{"text past the end", File({{0x00, 0xFF, 0x01, 0x09, 'a'}}), "past"},
             Case{"tempo past the end", File({{0x00, 0xFF, 0x51, 0x03, 0x07}}), "past"},
             Case{"system message without its end", File({{0x00, 0xF0, 0x7E, 0x01, 0x02}}), "0xF7"},
             Case{"first event without a status", File({{0x00, 0x3C, 0x40}}), "without a status byte"},
         }) {
        // Only a part of the cause is compared, so its wording may grow around the expected text.
        // On a mismatch the load is run again to print the actual cause.
        EXPECT_NE(LoadFailure(c.bytes).find(c.cause), std::string::npos)
            << c.name << ": " << LoadFailure(c.bytes);
    }
}

TEST(BinaryContentFileTest, EventsMayEndExactlyAtTheTrackEndAndLengthsMayOvershootIt) {
    // A sequence number announcing 9 bytes at the end of the track reads nothing past it.
    BinaryContentFile file(File({{0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x00, 0x09}}));
    // The announced length is 9 with no bytes behind it, yet the event is kept and the load
    // succeeds, unlike the text event above that runs past the end.
    ASSERT_EQ(file.tracks.at(0).midiEvents.size(), 2u);
    EXPECT_EQ(EventOf(file, 1).midiMetaEvent(), Meta::Sequence_Number);
}

TEST(BinaryContentFileTest, TempoSetterKeepsBeatsPerMinuteAndRefusesZero) {
    BinaryContentFile file(Header(0));
    file.SetMicroSecondsPerQuarterNote(400000);
    EXPECT_EQ(file.MicroSecondsPerQuarterNote(), 400000u);
    // The setter keeps both figures in step: 60,000,000 / 400,000 = 150.
    EXPECT_EQ(file.BPM, 150u);
    EXPECT_THROW(file.SetMicroSecondsPerQuarterNote(0), std::invalid_argument);
    // Zero is refused before anything is stored, so the previous tempo stays in force after the
    // exception.
    EXPECT_EQ(file.MPQN, 400000u);
}

}  // namespace
