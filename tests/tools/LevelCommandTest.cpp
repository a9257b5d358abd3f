/*
 * Runs the song tool's level and check commands inside the test process and compares exit status,
 * standard output and error text with expected values. The fixture writes beat and type files into
 * a temporary folder, passes their paths to the tool and returns what it captured. One test goes
 * further: it starts the engine, lets the play scene build the warm-up level and compares that
 * timeline with the tool's text, so both sides must use the same seed and song.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SongTool.h"
#include "app/Scenes.h"
#include "gameplay/MapManager.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SongCatalogue.h"
#include "support/EngineTest.h"
#include "support/WarmupLevel.h"

namespace {

struct Result {
    // The tests expect 0 for success, 1 when check finds faults in a level and 2 for bad arguments
    // or unreadable files.
    int status;
    std::string out;
    std::string err;
};

class LevelCommandTest : public ::testing::Test {
protected:
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // path is returned. An existing file of the same name is overwritten, which lets a loop reuse
    // b.txt and t.txt.
    std::string File(const std::string& name, const std::string& text) {
        auto path = (folder_.path() / name).string();
        std::ofstream(path) << text;
        return path;
    }
    static Result Run(std::vector<std::string> args) {
        std::ostringstream out;
        std::ostringstream err;
        int status = SongTool::Run(args, out, err);
        return {status, out.str(), err.str()};
    }
    // MOLEHOP_SOURCE_DIR must be set to the source tree, as the warm-up song is read from its
    // assets folder.
    static std::string Asset(const std::string& name) {
        return std::string(std::getenv("MOLEHOP_SOURCE_DIR")) + "/assets/" + name;
    }
    Testing::TempFolder folder_;
};

TEST_F(LevelCommandTest, LevelPrintsPlatformsThenBeats) {
    auto beats = File("b.txt", "1#1.5#2#3.2#");
    auto types = File("t.txt", "1\n0\n1\n1\n");
    Result r = Run({"level", beats, types, "--speed", "4", "--start", "2", "--create-x", "0.5"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);) all.push_back(line);
    // Codes 1, 0, 1, 1 make platforms of beats 0, 2 and 3; those three lines and four beat lines
    // make seven.
    ASSERT_EQ(all.size(), 7u);
    EXPECT_EQ(all[0], "platform 0 0 0 0 0 4 0");
    // The second number is the beat index, 2 here because beat 1 is a star; the 8 is 2 s at speed
    // 4.
    EXPECT_EQ(all[1], "platform 1 2 0 0 0 8 0");  // still in the start run
    EXPECT_TRUE(all[2].starts_with("platform 2 3 ")) << all[2];
    EXPECT_TRUE(all[2].ends_with(" 0 12.8 1")) << all[2];  // a gap of 1.2 s sets the hazard flag
    // A beat line holds index, distance and type code: 1 s at speed 4 gives 4, and 1.5 s gives 6.
    EXPECT_EQ(all[3], "beat 0 4 1");
    EXPECT_EQ(all[4], "beat 1 6 0");
}

TEST_F(LevelCommandTest, TheSeedChoosesTheLanes) {
    auto args = [](const char* seed) {
        return std::vector<std::string>{"level", Asset("Warmup_beat.txt"), Asset("Warmup_type.txt"), "--seed",
                                        seed};
    };
    Result a = Run(args("1"));
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(Run(args("1")).out, a.out);
    EXPECT_NE(Run(args("2")).out, a.out);
}

TEST_F(LevelCommandTest, CheckReportsEachFaultWithItsBeat) {
    struct Case {
        std::string beats;
        std::string types;
        int status;
        std::vector<std::string> lines;
    };
    // The gap between 1 s and 1.01 s is worked out in floats, so the text reads 0.00999999 and not
    // 0.01.
    const Case cases[] = {
        {"1#2#3#", "1\n0\n1\n", 0, {"ok: 3 beats"}},
        {"1#0.5#", "1\n1\n", 1, {"beat 1: time 0.5 s comes before the previous beat"}},
        {"1#1#", "1\n1\n", 1, {"beat 1: at the same time as the previous beat, a hop of zero length"}},
        {"1#1.01#", "1\n1\n", 1, {"beat 1: only 0.00999999 s after the previous beat, under one frame"}},
        {"1#2#3#", "1\n1\n", 1, {"beat 2: no type code: the type file has 2 codes for 3 beats"}},
        {"1#2#", "1\n1\n1\n", 1, {"beat 2: type code without a beat: the type file has 3 codes for 2 beats"}},
        {"1#2#", "1\n3\n", 1, {"beat 1: type code 3 is neither 0 (star) nor 1 (platform)"}},
        {"1#2#", "0\n0\n", 1, {"level: no platform at all"}},
        {"", "", 1, {"level: no platform at all"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beats + " / " + c.types);
        Result r = Run({"check", File("b.txt", c.beats), File("t.txt", c.types)});
        EXPECT_EQ(r.status, c.status) << r.err;
        for (const std::string& line : c.lines) EXPECT_NE(r.out.find(line), std::string::npos) << r.out;
    }
}

TEST_F(LevelCommandTest, BadArgumentsAndUnreadableFilesExitWithTwo) {
    auto beats = File("b.txt", "1#");
    const std::vector<std::string> cases[] = {
        {"check", beats},
        {"check", beats, (folder_.path() / "absent.txt").string()},
        {"level", beats, beats, "--speed", "fast"},
        {"level", beats, beats, "--speed", "0"},
        {"level", beats, beats, "--start", "0"},
        {"level", beats, beats, "--colour", "1"},
        {"check", beats, beats, "--seed", "1"},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        Result r = Run(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.starts_with("error: ")) << r.err;
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(Run({"level", "--help"}).status, 0);
}

// The tool's timeline is the one the play scene builds, lane for lane, from the same seed.
TEST_F(LevelCommandTest, PrintsTheTimelineThePlaySceneBuilds) {
    Result r = Run({"level", Asset("Warmup_beat.txt"), Asset("Warmup_type.txt"), "--seed", "321"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::ostringstream printed;
    // Stops at the first line that is not a platform, which relies on platforms being printed
    // before beats.
    for (std::string line; std::getline(lines, line) && line.starts_with("platform ");) {
        std::istringstream words(line);
        std::string word, index, time, lane;
        words >> word >> index >> time >> lane;
        printed << index << ' ' << time << ' ' << lane << '\n';
    }

    Engine::RuntimeOptions options;
    options.persistentDataPath = folder_.str();
    options.seed = 321;
    Engine::Runtime runtime(options);
    RegisterGameScenes(runtime);
    Testing::AddWarmupSong(folder_.path());
    auto catalogue = SongCatalogue::Load();
    // The song is chosen through the stored preferences, so its id is set before the play scene
    // loads.
    for (const Song& song : catalogue->songs)
        if (song.name_beat == "Warmup_beat") PlayerPrefsController::SetMusicPlay(song.id);
    runtime.LoadSceneNow("Game Play");
    runtime.Step();  // the round flow builds the level
    std::ostringstream built;
    const auto& moles = MapManager::Instance()->_listMoleInfo;
    // Two empty texts would compare equal, so a level of real size is required first.
    ASSERT_GE(moles.size(), 80u);
    for (std::size_t i = 0; i < moles.size(); ++i)
        built << i << ' ' << moles[i].IndexTime << ' ' << moles[i].IndexLand << '\n';
    EXPECT_EQ(printed.str(), built.str());
}

TEST_F(LevelCommandTest, TheShippedLevelsAreClean) {
    Result r = Run({"check", Asset("Warmup_beat.txt"), Asset("Warmup_type.txt")});
    EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
