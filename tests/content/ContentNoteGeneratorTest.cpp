/*
 * Checks how song content becomes NoteData: timing, hold detection, difficulty bands, lanes,
 * pairing of note starts with ends, and merging of tracks. Songs come from BinaryContentWriter
 * where ordinary notes are enough, and from hand-written event bytes where the exact order of
 * events matters. Most results pass through Generate, which turns the generator's callbacks into a
 * return value. Empty content is reported through the error callback, while unusable sources and
 * malformed content throw.
 */
#include "content/ContentNoteGenerator.h"

#include <optional>

#include "content/BinaryContentLoadError.h"
#include "content/BinaryContentWriter.h"
#include "content/ContentBytes.h"
#include "support/EngineTest.h"

using namespace Quorvale::Data;
using namespace Testing;
using Quorvale::Synth::BinaryContent::BinaryContentLoadError;
using Note = Quorvale::Synth::BinaryContent::BinaryContentWriter::Note;

namespace {

class ContentNoteGeneratorTest : public Testing::EngineTest {
protected:
    // The notes of `bytes` at `difficulty`; nothing when the generator reported an error.
    std::optional<std::vector<NoteData>> Generate(const Bytes& bytes, Difficulty difficulty) {
        std::optional<std::vector<NoteData>> result;
        // The callbacks write to locals and members that are read as soon as the call returns, so
        // they must run during it. Exceptions are not caught here, and the test of a zero tempo
        // relies on that.
        generator_.GenerateNotes(
            std::any(bytes), difficulty, nullptr, [&](const std::vector<NoteData>& notes) { result = notes; },
            [&](const std::string& message) { error_ = message; });
        return result;
    }

    // Builds a song of one track. Notes are given as start tick, length in ticks and pitch; with
    // the default values 480 ticks last 0.5 s, so tick 960 is at 1 s.
    static Bytes Song(std::initializer_list<Note> notes, std::uint16_t ticks = 480,
                      std::uint32_t tempo = 500000) {
        Quorvale::Synth::BinaryContent::BinaryContentWriter writer(ticks, tempo);
        writer.AddTrack(std::vector<Note>(notes));
        return writer.Bytes();
    }

    ContentNoteGenerator generator_;
    // Keeps the last reported message until a test clears it.
    std::string error_;
};

TEST_F(ContentNoteGeneratorTest, TicksBecomeSecondsAndLongNotesAreHeld) {
    struct Case {
        std::uint32_t length;
        float duration;
        NoteDataType type;
    };
    // Brackets the limit for a held note: 86 ticks last about 0.0896 s and give a Single with its
    // duration set to 0, while 87 ticks last about 0.0906 s and give a Multi that keeps its
    // duration.
    for (Case c : {Case{240, 0.25f, NoteDataType::Multi}, Case{86, 0.0f, NoteDataType::Single},
                   Case{87, 87 * (0.5f / 480), NoteDataType::Multi}}) {
        SCOPED_TRACE(c.length);
        auto notes = Generate(Song({Note{960, c.length, 74}}), Difficulty::Easy);
        ASSERT_TRUE(notes);
        ASSERT_EQ(notes->size(), 1u);
        const NoteData& note = notes->front();
        EXPECT_FLOAT_EQ(note.timeAppear, 1.0f);
        EXPECT_FLOAT_EQ(note.duration, c.duration);
        EXPECT_EQ(note.type, c.type);
        // The lane is the distance from the start of the pitch's band: 74 - 72 = 2.
        EXPECT_EQ(note.stringIndex, 2);
        EXPECT_EQ(note.nodeID, 74);
        EXPECT_EQ(note.noteOrder, 0);
        EXPECT_FALSE(note.isSlash || note.isShake);
    }
}

// Covers edges and gaps of the bands. Easy is also the answer for pitches outside the other bands,
// such as 59, 65, 90 and 127.
TEST_F(ContentNoteGeneratorTest, PitchBandsChooseTheDifficulty) {
    struct Case {
        std::uint8_t pitch;
        Difficulty difficulty;
    };
    for (Case c :
         {Case{59, Difficulty::Easy}, Case{60, Difficulty::SuperEasy}, Case{64, Difficulty::SuperEasy},
          Case{65, Difficulty::Easy}, Case{76, Difficulty::Easy}, Case{84, Difficulty::Normal},
          Case{90, Difficulty::Easy}, Case{96, Difficulty::Advanced}, Case{102, Difficulty::Advanced},
          Case{120, Difficulty::SuperHard}, Case{124, Difficulty::SuperHard}, Case{127, Difficulty::Easy}}) {
        EXPECT_EQ(ContentNoteGenerator::GetSuitableDifficulty(c.pitch), c.difficulty) << int(c.pitch);
    }
    // Only the notes of the band asked for are kept, with their lanes.
    auto notes = Generate(Song({{0, 10, 102}, {0, 10, 65}, {100, 10, 96}}), Difficulty::Advanced);
    // The Advanced band starts at 96, so 102 is lane 6 and 96 is lane 0. Pitch 65 is dropped
    // before numbering: the second kept note has order 1, not 2.
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->size(), 2u);
    EXPECT_EQ((*notes)[0].stringIndex, 6);
    EXPECT_EQ((*notes)[1].stringIndex, 0);
    EXPECT_EQ((*notes)[1].noteOrder, 1);
}

// Pitches 60 and 62 are both SuperEasy, so nothing is left for Normal. That is a normal completion
// with an empty list, unlike empty content, which is an error.
TEST_F(ContentNoteGeneratorTest, ADifficultyWithoutNotesCompletesEmptyAndReportsProgress) {
    std::vector<float> progress;
    bool completed = false;
    generator_.GenerateNotes(
        std::any(Song({{0, 100, 60}, {200, 100, 62}})), Difficulty::Normal,
        [&](float value, const std::vector<NoteData>& notes) {
            progress.push_back(value);
            EXPECT_TRUE(notes.empty());
        },
        [&](const std::vector<NoteData>& notes) {
            completed = true;
            EXPECT_TRUE(notes.empty());
        },
        nullptr);
    // The checks inside the callbacks prove nothing if the callbacks never run, so the flag and
    // the progress list confirm that they did. Progress is reported once, as 1.
    EXPECT_TRUE(completed);
    EXPECT_EQ(progress, std::vector<float>{1.0f});
}

// Both tempo events stand at tick 100, after the note has started at tick 96. The default tempo
// would put the note at 0.5 s and the second event at 1 s; only the first event gives 0.25 s. The
// note ends at tick 116, and its 20 ticks last about 0.05 s, too short to be held.
TEST_F(ContentNoteGeneratorTest, TheFirstTempoTimesTheWholeSongEvenWhenItComesLate) {
    // 0.25 s per quarter from tick 100 on: the note at tick 96 (a quarter of 96 ticks) starts at 0.25 s.
    Bytes events = Concat({{0x60, 0x90, 0x48, 0x40, 0x04, 0xFF, 0x51, 0x03},
                           BigEndian(250000, 3),
                           {0x00, 0xFF, 0x51, 0x03},
                           BigEndian(1000000, 3),
                           {0x10, 0x80, 0x48, 0x40}});
    auto notes = Generate(File({events}, 96), Difficulty::Easy);
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->size(), 1u);
    EXPECT_FLOAT_EQ(notes->front().timeAppear, 0.25f);
    EXPECT_FLOAT_EQ(notes->front().duration, 0.0f);
}

// The note-off at tick 20 closes the latest open start, tick 10, so that note is listed first, and
// the one from tick 0 follows when it ends at tick 30. Pitch 75 is ended by a note-on with
// velocity 0 at tick 32, ahead of 74 at tick 33.
TEST_F(ContentNoteGeneratorTest, NotesOfOnePitchPairLastInFirstOutAndListInTheOrderTheyEnd) {
    // Note-ons of 72 at ticks 0 and 10, note-offs at 20 and 30; then a long 74 around a short 75.
    Bytes events{0x00, 0x90, 72, 0x40, 0x0A, 0x90, 72, 0x40, 0x0A, 0x80, 72, 0x40, 0x0A, 0x80, 72, 0x40,
                 0x00, 0x90, 74, 0x40, 0x01, 0x90, 75, 0x40, 0x01, 0x90, 75, 0x00, 0x01, 0x80, 74, 0x40};
    auto notes = Generate(File({events}, 96), Difficulty::Easy);
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->size(), 4u);
    // The bytes hold no tempo event, so the default of 0.5 s per quarter applies, divided here
    // into 96 ticks.
    const float tick = 0.5f / 96;
    EXPECT_FLOAT_EQ((*notes)[0].timeAppear, 10 * tick);
    EXPECT_FLOAT_EQ((*notes)[1].timeAppear, 0.0f);
    EXPECT_EQ((*notes)[2].nodeID, 75);
    EXPECT_EQ((*notes)[3].nodeID, 74);
    EXPECT_EQ((*notes)[3].noteOrder, 3);
}

TEST_F(ContentNoteGeneratorTest, EndsWithoutAStartAreSkipped) {
    // An end before any start, and one end too many.
    Bytes events{0x00, 0x80, 72, 0x40, 0x00, 0x90, 72, 0x40, 0x10, 0x80, 72, 0x40, 0x10, 0x80, 72, 0x40};
    // The only start is at tick 0 and pairs with the end at tick 16. The ends at ticks 0 and 32
    // find no open start and must neither add a note nor fail.
    auto notes = Generate(File({events}), Difficulty::Easy);
    ASSERT_TRUE(notes);
    ASSERT_EQ(notes->size(), 1u);
    EXPECT_FLOAT_EQ(notes->front().timeAppear, 0.0f);
}

// Reading the tracks one after the other would give 60, 61, 62. Merged by time, 62 at tick 480
// comes before 61 at tick 960; 60 also ends at tick 480 and is expected ahead of 62.
TEST_F(ContentNoteGeneratorTest, TracksAreMergedInTimeAndASingleTrackIsReadAsItIs) {
    Quorvale::Synth::BinaryContent::BinaryContentWriter writer(480);
    writer.AddTrack(std::vector<Note>{{0, 480, 60}, {960, 0, 61}});
    writer.AddTrack(std::vector<Note>{{480, 0, 62}});
    auto merged = Generate(writer.Bytes(), Difficulty::SuperEasy);
    ASSERT_TRUE(merged);
    std::vector<int> pitches;
    for (const auto& note : *merged) pitches.push_back(note.nodeID);
    EXPECT_EQ(pitches, (std::vector<int>{60, 62, 61}));

    auto single = Generate(Song({{480, 480, 60}}), Difficulty::SuperEasy);
    ASSERT_TRUE(single);
    ASSERT_EQ(single->size(), 1u);
    EXPECT_FLOAT_EQ(single->front().timeAppear, 0.5f);
    EXPECT_FLOAT_EQ(single->front().duration, 0.5f);

    // A header that declares no tracks is valid content, so it completes with an empty list.
    auto none = Generate(Header(0), Difficulty::SuperEasy);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_F(ContentNoteGeneratorTest, EmptyContentIsAnErrorWithAWarning) {
    // A source holding no value and one holding an empty byte vector must be treated alike.
    // Message and log are cleared in each round so that the second cannot pass on what the first
    // left behind.
    for (const std::any& source : {std::any(), std::any(Bytes{})}) {
        error_.clear();
        log().Clear();
        generator_.GenerateNotes(source, Difficulty::Easy, nullptr, nullptr,
                                 [&](const std::string& message) { error_ = message; });
        EXPECT_EQ(error_, "MIDI file is empty");
        EXPECT_EQ(log().Count("Trying to parse note data from empty MIDI content, stopping progress...",
                              Engine::LogType::Warning),
                  1);
    }
    // Without an error callback the message is dropped.
    EXPECT_NO_THROW(generator_.GenerateNotes(std::any(), Difficulty::Easy, nullptr, nullptr, nullptr));
}

// A source of the wrong type throws invalid_argument, even though its text looks like the start of
// a header. A track chunk without a header before it throws the load error, and neither callback
// runs.
TEST_F(ContentNoteGeneratorTest, BadSourcesAndBadContentReachTheCaller) {
    EXPECT_THROW(
        generator_.GenerateNotes(std::any(std::string("MThd")), Difficulty::Easy, nullptr, nullptr, nullptr),
        std::invalid_argument);
    bool called = false;
    EXPECT_THROW(
        generator_.GenerateNotes(
            std::any(Bytes{'M', 'T', 'r', 'k'}), Difficulty::Easy, nullptr,
            [&](const std::vector<NoteData>&) { called = true; }, [&](const std::string&) { called = true; }),
        BinaryContentLoadError);
    EXPECT_FALSE(called);
    // A tempo of 0 has no timing.
    EXPECT_THROW(Generate(Song({{0, 10, 72}}, 480, 0), Difficulty::Easy), std::invalid_argument);
}

}  // namespace
