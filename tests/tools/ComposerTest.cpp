/*
 * Calls Composer directly, without the command line or files. One test composes a song per style
 * and sorts its notes by part to check key, length and form; the others check that output depends
 * on the seed and that bad options are refused. Expected bar times and scales are worked out here
 * from the options, independently of the composer.
 */
#include "Composer.h"

#include "SongFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace SongTesting;

namespace {

// Pitch classes of a major key's scale (a minor key is its relative major's).
std::set<int> Scale(int tonic, bool minor) {
    // A relative major lies three semitones above its minor: E minor (4) uses the notes of G major
    // (7). The modulo keeps the result within 0 to 11.
    int major = minor ? (tonic + 3) % 12 : tonic;
    std::set<int> pcs;
    for (int step : {0, 2, 4, 5, 7, 9, 11}) pcs.insert((major + step) % 12);
    return pcs;
}

TEST(ComposerTest, EveryStyleArrangesFourPartsInKeyAndInForm) {
    struct Case {
        const char* style;
        const char* key;
        int tonic;
        bool minor;
        int bpm;
    };
    const Case cases[] = {{"pop", "C", 0, false, 118},    {"rock", "Em", 4, true, 140},
                          {"dance", "F#m", 6, true, 128}, {"funk", "Bb", 10, false, 104},
                          {"latin", "D", 2, false, 96},   {"chiptune", "G", 7, false, 166},
                          {"ballad", "Ebm", 3, true, 90}};
    // A style added to the composer fails here until it gets a case of its own.
    ASSERT_EQ(Composer::Styles().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const int bars = 40;
        MidiFile file = Composer::Compose(Song(9, c.bpm, bars, c.key, c.style));
        // Four beats of 60 / bpm seconds: at 96 BPM a bar lasts 2.5 s, so 40 bars and the closing
        // one make 102.5 s.
        double bar = 240.0 / c.bpm;
        EXPECT_NEAR(file.Length(), (bars + 1) * bar, 1e-3);

        std::map<std::string, int> notes;
        std::set<int> drums, outOfKey;
        auto scale = Scale(c.tonic, c.minor);
        // Both start at values that any lead note replaces. Without a lead, 1e9 would pass the
        // intro check, but the note count and the last-bar check would still fail.
        double firstLead = 1e9, lastLead = 0;
        for (const MidiNote& n : file.Notes()) {
            const std::string& part = file.tracks[n.track].name;
            ++notes[part];
            if (part == "Drums") {
                EXPECT_EQ(n.channel, MidiFile::kDrumChannel);
                // Drum pitches select instruments, not tones, so they stay out of the key check.
                drums.insert(n.pitch);
            } else if (!scale.count(n.pitch % 12)) {
                outOfKey.insert(n.pitch);
            }
            if (part == "Lead") {
                firstLead = std::min(firstLead, n.start);
                lastLead = std::max(lastLead, n.start);
            }
        }
        // More than 40 notes in 40 bars; a part that is absent counts as 0 through the map's
        // operator[] and fails.
        for (const char* part : {"Drums", "Bass", "Chords", "Lead"}) EXPECT_GT(notes[part], bars) << part;
        // The message is evaluated only when the check fails, so begin() is not dereferenced on an
        // empty set.
        EXPECT_TRUE(outOfKey.empty()) << "first out of key: " << *outOfKey.begin();
        // The intro is the drums' and chords' alone; fills reach the toms; sections open on a crash.
        EXPECT_GE(firstLead, 4 * bar - 1e-3);
        // In the General MIDI drum map 36 is the kick, 49 the crash, and 50 and 41 are toms.
        for (int drum : {36, 49, 50, 41}) EXPECT_TRUE(drums.count(drum)) << drum;
        EXPECT_GE(lastLead, (bars - 1) * bar - 1e-3) << "the last bar rings the tonic";
    }
}

TEST(ComposerTest, TheSeedDecidesTheSong) {
    ComposeOptions options = Song(21, 120, 24, "A", "pop");
    // Comparing the serialised bytes covers tempo, names and event order as well as the notes.
    auto first = Composer::Compose(options).Bytes();
    EXPECT_EQ(Composer::Compose(options).Bytes(), first);
    options.seed = 22;
    EXPECT_NE(Composer::Compose(options).Bytes(), first);
}

TEST(ComposerTest, RefusesOptionsItCannotCompose) {
    struct Case {
        ComposeOptions options;
        const char* message;
    };
    // Each case spoils a single option and keeps the others valid, so the message can come from
    // that option alone.
    const Case cases[] = {
        {Song(1, 120, 16, "H", "pop"), "unknown key \"H\""},
        {Song(1, 120, 16, "C", "polka"), "unknown style \"polka\""},
        {Song(1, 20, 16, "C", "pop"), "a tempo of 20 BPM"},
        {Song(1, 120, 4, "C", "pop"), "at least 8 bars"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            Composer::Compose(c.options);
            ADD_FAILURE() << "composed";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
