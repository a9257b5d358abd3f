/*
 * Composes songs, charts them into levels and measures how far the level's beats lie from the MIDI
 * notes that should carry them. Starts supplies the reference times from the MIDI file, and
 * Nearest gives the distance of a beat to them. Some steps go through the songtool command line,
 * to cover file output and messages; others call Charter directly and look at the Level in memory.
 * The last test applies the same charter to the songs under songs/ and compares the result with
 * the files under assets/.
 */
#include "Charter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <set>

#include "Composer.h"
#include "SongFixtures.h"

using namespace SongTesting;

namespace {

class ChartTest : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (folder_.path() / name).string(); }
    Testing::TempFolder folder_;
};

// Start times of the notes of one track, or of the kick.
std::vector<double> Starts(const MidiFile& file, int track, bool kick) {
    std::vector<double> starts;
    // With `kick` set the track is ignored and a note counts when it is on the drum channel at
    // pitch 36, so callers looking for the kick pass -1 as the track.
    for (const MidiNote& n : file.Notes())
        if (kick ? n.channel == MidiFile::kDrumChannel && n.pitch == 36 : n.track == track)
            starts.push_back(n.start);
    return starts;
}

TEST_F(ChartTest, PlatformsAndStarsSitOnTheirNotes) {
    // Fatal on failure, because the rest of the test reads the s.mid written here.
    ASSERT_EQ(
        Songtool({"compose", "--seed", "4", "--bpm", "132", "--bars", "16", "--style", "rock", Path("s.mid")})
            .status,
        0);
    ToolRun run = Songtool({"chart", Path("s.mid"), Path("s")});
    ASSERT_EQ(run.status, 0) << run.err;
    LevelFiles level(Path("s"));
    ExpectPlayable(level, Level::kMinGap);

    MidiFile file = MidiFile::Load(Path("s.mid"));
    auto lead = Starts(file, file.FindTrack("Lead"), false);
    auto kick = Starts(file, -1, true);
    auto platforms = level.Platforms();
    // Code 1 is a platform, which may sit on a lead note or on a kick; a star has to sit on a lead
    // note. Both get 10 ms of tolerance.
    for (std::size_t i = 0; i < level.times.size(); ++i) {
        double t = level.times[i];
        double error = level.codes[i] == 1 ? std::min(Nearest(lead, t), Nearest(kick, t)) : Nearest(lead, t);
        EXPECT_LE(error, 0.010) << "beat " << i << " at " << t;
    }
    // The gap is measured from platform to platform, so stars between two platforms do not count.
    // The 1e-4 s of slack leaves room for rounding.
    for (std::size_t i = 1; i < platforms.size(); ++i)
        EXPECT_GE(platforms[i] - platforms[i - 1],
                  Charter::DensityOf(ChartDifficulty::Normal).platformGap - 1e-4);
    EXPECT_GE(level.times.front(), Charter::kLeadIn - 1e-4);
    // The intro has no lead: the kick carries its platforms.
    EXPECT_LT(platforms.front(), lead.front());
}

TEST_F(ChartTest, DensityGrowsWithDifficultyAndTheTrackCanBeChosen) {
    MidiFile file = Composer::Compose(Song(8, 120, 24, "D", "dance"));
    // Starting from 0 makes the first comparison demand at least one beat on Easy; after that each
    // difficulty must have strictly more beats, platforms and stars together, than the one before.
    std::size_t last = 0;
    for (auto difficulty : {ChartDifficulty::Easy, ChartDifficulty::Normal, ChartDifficulty::Hard}) {
        Level level = Charter::Chart(file, Difficulty(difficulty));
        EXPECT_GT(level.times.size(), last);
        last = level.times.size();
    }
    Level bass = Charter::Chart(file, Track("Bass"));
    auto starts = Starts(file, file.FindTrack("Bass"), false);
    auto kick = Starts(file, -1, true);
    // Codes are not told apart here, so a beat of either kind may rest on a bass note or on a
    // kick.
    for (double t : bass.times) EXPECT_LE(std::min(Nearest(starts, t), Nearest(kick, t)), 0.010);

    file.Save(Path("d.mid"));
    // The output prefix comes after the option, and the refusal is compared as a whole line,
    // newline included.
    ToolRun missing = Songtool({"chart", Path("d.mid"), "--track", "Horns", Path("d")});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "error: no track named \"Horns\"\n");
    ToolRun hardest = Songtool({"chart", Path("d.mid"), "--difficulty", "insane", Path("d")});
    EXPECT_EQ(hardest.err, "error: unknown difficulty \"insane\" (easy, normal or hard)\n");
}

// The shipped songs, one per recipe in songs/: the first entries of the catalogue with the recipe's
// title and unlock, a length and tempo that suit the game, and the level the charter writes from the
// MIDI today, which the game's level checker finds clean.
TEST_F(ChartTest, ShippedSongsHaveTheirCurrentLevels) {
    std::string source = std::getenv("MOLEHOP_SOURCE_DIR") ? std::getenv("MOLEHOP_SOURCE_DIR") : ".";
    auto catalogue = nlohmann::json::parse(ReadText(source + "/assets/catalogue.json"));
    std::vector<std::filesystem::path> recipes;
    for (const auto& entry : std::filesystem::directory_iterator(source + "/songs"))
        if (entry.path().extension() == ".recipe") recipes.push_back(entry.path());
    ASSERT_GE(recipes.size(), 6u);
    // Guards the indexing below: the catalogue needs an entry for each index up to the number of
    // recipes.
    ASSERT_GE(catalogue["songs"].size(), recipes.size());

    std::set<std::string> styles, keys;
    std::set<int> unlocks;
    for (std::size_t index = 0; index < recipes.size(); ++index) {
        // The folder listing has no fixed order, so the recipes found serve only as a count; which
        // recipe belongs to an entry follows from the entry's own beat name.
        const auto& song = catalogue["songs"][index];
        std::string base = song["name_beat"].get<std::string>();
        // Drops the five characters of "_beat", so "Warmup_beat" gives "Warmup", the stem shared
        // by the recipe, MIDI, audio and level files.
        base = base.substr(0, base.size() - 5);
        SCOPED_TRACE(base);
        std::map<std::string, std::string> recipe;
        std::stringstream lines(ReadText(source + "/songs/" + base + ".recipe"));
        // Splits at the first '=' so that a value may contain more of them; a line without one is
        // skipped.
        for (std::string line; std::getline(lines, line);)
            if (auto equals = line.find('='); equals != std::string::npos)
                recipe[line.substr(0, equals)] = line.substr(equals + 1);
        ASSERT_FALSE(recipe.empty()) << "a song of the catalogue's first entries without its recipe";
        EXPECT_EQ(song["s_Name"], recipe["title"]);
        // An unlock of "ad" must be stored as 1, whatever else the recipe says as 0.
        EXPECT_EQ(song["typeSong"], recipe["unlock"] == "ad" ? 1 : 0);
        EXPECT_EQ(song["name_type"], base + "_type");
        EXPECT_EQ(song["audio"], "music/" + base + ".ogg");
        styles.insert(recipe["style"]);
        keys.insert(recipe["key"]);
        unlocks.insert(song["typeSong"].get<int>());

        MidiFile file = MidiFile::Load(source + "/songs/" + base + ".mid");
        EXPECT_GE(file.Length(), 90.0);
        EXPECT_LE(file.Length(), 180.0);
        // The time of the first quarter note gives the opening tempo: 0.5 s means 120 BPM. MIDI
        // stores whole microseconds per quarter, so 90 BPM becomes 666667 and reads back a little
        // under 90, which the half BPM of slack absorbs.
        double bpm = 60.0 / file.Seconds(Composer::kTicksPerQuarter);
        EXPECT_GE(bpm, 90 - 0.5);
        EXPECT_LE(bpm, 170 + 0.5);

        std::string level = source + "/assets/" + base;
        ExpectPlayable(LevelFiles(level), Level::kMinGap);
        Level current = Charter::Chart(file, {});
        // The text must match exactly, so a change to the charter's output fails here until the
        // stored levels are written again.
        EXPECT_EQ(ReadText(level + "_beat.txt"), current.BeatText()) << "run songs/recompose";
        EXPECT_EQ(ReadText(level + "_type.txt"), current.TypeText());
        ToolRun check = Songtool({"check", level + "_beat.txt", level + "_type.txt"});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
    }
    // As many distinct styles and keys as recipes means that no two songs share either one.
    EXPECT_EQ(styles.size(), recipes.size());
    EXPECT_EQ(keys.size(), recipes.size());
    EXPECT_EQ(unlocks, (std::set<int>{0, 1}));
}

}  // namespace
