#include <gmock/gmock.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Scenes.h"
#include "screens/ListSongController.h"
#include "support/EngineTest.h"
#include "support/ProgramRun.h"

using namespace Engine;
using ::testing::ElementsAre;
using Testing::Execute;
using ::testing::HasSubstr;
using ::testing::Not;
using Testing::ProgramRun;
using Testing::Quoted;

namespace {

// The whole app on its authored scenes, from the start scene on.
class SongFlowTest : public Testing::EngineTest {
protected:
    SongFlowTest() { RegisterGameScenes(runtime()); }

    // Runs the start scene until it opens another one; its build index.
    int Launch() {
        runtime().LoadSceneNow(0);
        EXPECT_TRUE(StepUntil([&] { return runtime().activeScene().buildIndex != 0; }));
        return runtime().activeScene().buildIndex;
    }
    static std::string SessionFile(const std::string& name) {
        return std::string(std::getenv("MOLEHOP_SOURCE_DIR")) + "/scripts/sessions/" + name;
    }
    ProgramRun Sim(const std::string& options) {
        return Execute(std::string(MOLEHOP_SIM) + " --data " + Quoted(data_.str()) + " " + options);
    }
    // What the last run logged, in the data folder.
    std::string GameLog() const {
        std::ifstream in(data_.path() / "molehop.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The scenes a run of the simulator opened, in order.
    static std::vector<std::string> ScenesOpened(const std::string& output) {
        std::vector<std::string> scenes;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("scene ", 0) == 0 && line.find(" at ") != std::string::npos)
                scenes.push_back(line.substr(0, line.find(" at ")));
        return scenes;
    }
    // The engine analytics service's events in the event log, "name param" each (the first parameter).
    std::vector<std::string> EngineEvents() {
        std::vector<std::string> events;
        std::ifstream in(data_.path() / "events.jsonl");
        for (std::string line; std::getline(in, line);) {
            auto record = nlohmann::json::parse(line);
            if (record.value("sdk", "") != "engine" || record.value("type", "") != "event") continue;
            std::string event = record.value("name", "");
            if (record.contains("params") && !record["params"].empty())
                event += " " + record["params"].begin().key();
            events.push_back(event);
        }
        return events;
    }
};

TEST_F(SongFlowTest, AFreshFolderPlaysTheFirstSongAtOnceAndAReusedOneOpensTheList) {
    EXPECT_EQ(Launch(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("firtRunapp"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("musicplay0"), 0);
    // The shipped catalogue: songs 3 to 6 are unlocked by video, the others free.
    for (int song = 0; song < 7; ++song) {
        SCOPED_TRACE(song);
        bool free = song < 3;
        EXPECT_EQ(PlayerPrefs::HasKey("typeSong" + std::to_string(song)), free);
    }

    RestartRuntime(DefaultOptions());
    RegisterGameScenes(runtime());
    EXPECT_EQ(Launch(), 1);
    StepFrames(2);
    auto* list = runtime().FindObjectOfType<ListSongController>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->content->transform().childCount(), 9);  // 7 songs, "Add your music", privacy
    EXPECT_FALSE(PlayerPrefs::HasKey("typeSong3"));
}

// A person's session, run by the simulator from a committed input file: the first launch opens the
// first song; the second opens the list, where the player likes a song, previews another and unlocks
// a locked one by rewarded video, which opens the play scene.
TEST_F(SongFlowTest, AScriptedSessionUnlocksALockedSongByRewardedVideoAndPlaysIt) {
    ProgramRun first = Sim("--seconds 6");
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_THAT(ScenesOpened(first.output), ElementsAre("scene 0 \"Start\"", "scene 2 \"Game Play\""));

    ProgramRun session = Sim("--ads fill --seconds 14 --input " + Quoted(SessionFile("unlock-and-play.txt")));
    ASSERT_EQ(session.status, 0) << session.output;
    EXPECT_THAT(ScenesOpened(session.output),
                ElementsAre("scene 0 \"Start\"", "scene 1 \"ListSong\"", "scene 2 \"Game Play\""));
    EXPECT_THAT(session.output, Not(HasSubstr("btnPlayClick")));  // the game's log goes to its file
    EXPECT_THAT(GameLog(), HasSubstr("btnPlayClick =>3"));

    RestartRuntime(DefaultOptions());  // reads the store the simulator left
    EXPECT_EQ(PlayerPrefs::GetInt("firtRunapp"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("typeSong3"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("typeSong4"));
    EXPECT_EQ(PlayerPrefs::GetInt("musicplay0"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Like1"), 1);

    // The list's events and the rewarded video's, in order: the first song previews as the list opens.
    std::vector<std::string> events = EngineEvents();
    std::vector<std::string> wanted = {"button_click btnPlayMusicClick_idsong_0",
                                       "button_click btnPlayMusicClick_idsong_2",
                                       "videoads_click reward",
                                       "button_click btnPlayClick",
                                       "videoads_show ClickType",
                                       "videoads_finish ClickType"};
    auto at = events.begin();
    for (const std::string& event : wanted) {
        SCOPED_TRACE(event);
        at = std::find(at, events.end(), event);
        ASSERT_NE(at, events.end()) << ::testing::PrintToString(events);
    }
}

// The whole app through its screens: the list, an unlock, a round with a fall and a continue, the
// results, the next song (the first next-song slot's), a round declined at its continue offer, and home
// to the list again.
TEST_F(SongFlowTest, AScriptedSessionRunsTheWholeAppFromTheListToTheResultsAndHome) {
    ASSERT_EQ(Sim("--seconds 6").status, 0);
    ProgramRun session =
        Sim("--seed 1 --ads fill --seconds 76 --input " + Quoted(SessionFile("whole-app.txt")));
    ASSERT_EQ(session.status, 0) << session.output;
    EXPECT_THAT(ScenesOpened(session.output),
                ElementsAre("scene 0 \"Start\"", "scene 1 \"ListSong\"", "scene 2 \"Game Play\"",
                            "scene 2 \"Game Play\"", "scene 1 \"ListSong\""));

    RestartRuntime(DefaultOptions());
    EXPECT_EQ(PlayerPrefs::GetInt("typeSong3"), 1);
    EXPECT_GT(PlayerPrefs::GetInt("higscore3"), 0);
    EXPECT_GE(PlayerPrefs::GetInt("rank3"), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("typeSong4"));   // offered on the results, never stored as unlocked
    EXPECT_EQ(PlayerPrefs::GetInt("musicplay0"), 3);  // the next-song slot's song

    std::vector<std::string> events = EngineEvents();
    // (The no-thanks button ends the round before it sends its own event.)
    std::vector<std::string> wanted = {"button_click btnPlayClick",
                                       "tutorial_finish start music",
                                       "button_click btnContinue",
                                       "videoads_finish ClickType",
                                       "song_end",
                                       "button_click btnPlayMusicClick_idsong_3",
                                       "tutorial_finish start music",
                                       "song_end",
                                       "button_click btnNothanks",
                                       "button_click back scenes home"};
    auto at = events.begin();
    for (const std::string& event : wanted) {
        SCOPED_TRACE(event);
        at = std::find_if(at, events.end(), [&](const std::string& e) { return e.rfind(event, 0) == 0; });
        ASSERT_NE(at, events.end()) << ::testing::PrintToString(events);
        ++at;
    }
}

TEST_F(SongFlowTest, BadInputFilesStopTheSimulatorWithOneLine) {
    struct Case {
        const char* text;  // null: no such file
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "cannot be read"},
        {"at x tap btnCenter\n", ":1: expected"},
        {"# a comment\n\nat 1 jump\n", ":3: unknown action 'jump'"},
        {"at 2 tap btnCenter\nat 1 tap btnCenter\n", ":2: the time 1 is before"},
        {"at 1 press 30\n", ":1: press needs two numbers"},
        {"at 1 tap\n", ":1: tap needs a widget name"},
        {"at 0.5 tap NoSuchButton\n", "no widget named 'NoSuchButton' is shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string path = (data_.path() / "input.txt").string();
        std::filesystem::remove(path);
        if (c.text) std::ofstream(path) << c.text;
        ProgramRun sim = Sim("--seconds 1 --input " + Quoted(path));
        EXPECT_EQ(sim.status, 2);
        std::string last = sim.output.substr(sim.output.rfind('\n', sim.output.size() - 2) + 1);
        EXPECT_THAT(last, HasSubstr("molehop-sim: --input " + path));
        EXPECT_THAT(last, HasSubstr(c.message));
        if (c.text && std::string(c.text).find("NoSuch") == std::string::npos) {
            EXPECT_EQ(std::count(sim.output.begin(), sim.output.end(), '\n'), 1) << sim.output;
        }
    }
    ProgramRun both = Sim("--autoplay --scene 2 --input " + Quoted(SessionFile("unlock-and-play.txt")));
    EXPECT_EQ(both.status, 2);
    EXPECT_EQ(both.output, "molehop-sim: --input and --autoplay both drive the pointer: give one\n");
}

// A 16-bit mono WAV file of clicks at `bpm`, for the importer to find beats in.
void WriteClickTrack(const std::string& path, double bpm, double seconds) {
    constexpr int kRate = 22050;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate), 0);
    for (double t = 0.5; t < seconds; t += 60 / bpm)
        for (int i = 0; i < 200; ++i) {
            auto at = static_cast<std::size_t>(t * kRate) + static_cast<std::size_t>(i);
            if (at < samples.size())
                samples[at] = static_cast<std::int16_t>(20000 * (1 - i / 200.0) * ((i % 8) < 4 ? 1 : -1));
        }
    auto le = [](std::ofstream& out, std::uint32_t value, int bytes) {
        for (int b = 0; b < bytes; ++b) out.put(static_cast<char>((value >> (8 * b)) & 0xFF));
    };
    std::ofstream out(path, std::ios::binary);
    auto data = static_cast<std::uint32_t>(samples.size() * 2);
    out << "RIFF";
    le(out, 36 + data, 4);
    out << "WAVEfmt ";
    le(out, 16, 4), le(out, 1, 2), le(out, 1, 2), le(out, kRate, 4), le(out, kRate * 2, 4), le(out, 2, 2),
        le(out, 16, 2);
    out << "data";
    le(out, data, 4);
    for (std::int16_t v : samples) le(out, static_cast<std::uint16_t>(v), 2);
}

// --import adds a file as a dropped one is added, headless: the new song's line, or one line of why not
// with nothing added; the bot then wins the song.
TEST_F(SongFlowTest, ImportAddsAMusicFileAndPrintsItsLine) {
    std::string bad = (data_.path() / "notes.ogg").string(), music = (data_.path() / "Clicks.wav").string();
    std::ofstream(bad) << "shopping list: not music";
    WriteClickTrack(music, 100, 30);

    ProgramRun refused = Sim("--import " + Quoted(bad));
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.output, HasSubstr("molehop-sim: --import " + bad + ": " + bad + " is not audio"));
    EXPECT_EQ(std::count(refused.output.begin(), refused.output.end(), '\n'), 1) << refused.output;
    EXPECT_FALSE(std::filesystem::exists(data_.path() / "usersongs" / "catalogue.json"));

    ProgramRun imported = Sim("--import " + Quoted(music));
    ASSERT_EQ(imported.status, 0) << imported.output;
    EXPECT_EQ(imported.output, "song 7 \"Clicks\" Default\n");
    EXPECT_THAT(Sim("--list-songs").output, HasSubstr("song 7 \"Clicks\" Default\n"));
    ProgramRun round = Sim("--scene 2 --song 7 --autoplay");
    EXPECT_THAT(round.output, HasSubstr("round song=7 result=win")) << round.output;
}

TEST_F(SongFlowTest, ListSongsPrintsTheCatalogueOneLineASong) {
    ProgramRun sim = Sim("--list-songs");
    ASSERT_EQ(sim.status, 0) << sim.output;
    EXPECT_THAT(sim.output, HasSubstr("song 0 \"Sunrise Drive\" Default\n"));
    EXPECT_THAT(sim.output, HasSubstr("song 3 \"Copper Groove\" Ad\n"));
    EXPECT_EQ(std::count(sim.output.begin(), sim.output.end(), '\n'), 7);
    EXPECT_THAT(sim.output, Not(HasSubstr("Warm-up")));  // a test level, not a song of the player's
}

}  // namespace
