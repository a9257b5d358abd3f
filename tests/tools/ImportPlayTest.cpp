// An imported song in the game: listed after the shipped songs and played to a win.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "SongFixtures.h"
#include "SongImporter.h"
#include "SongRenderer.h"
#include "app/AutoplayRound.h"
#include "app/Scenes.h"
#include "app/ScriptedInput.h"
#include "gameplay/GameManager.h"
#include "gameplay/MapManager.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SongImports.h"
#include "gameplay/catalogue/SoundManager.h"
#include "screens/ListSongController.h"

using namespace SongTesting;

namespace {

// Adds nothing to the engine fixture but a name; runtime() and the data folder data_, into which
// both tests import, come from there.
class ImportPlayTest : public Testing::EngineTest {};

TEST_F(ImportPlayTest, AnImportedSongIsListedLastAndPlaysToAWin) {
    std::string audio = (data_.path() / "click.wav").string();
    WriteAudio(audio, ClickTrack(110, 30, 44100, 0.5), 44100);
    std::ostringstream progress;
    auto imported = SongImporter::Import(audio, "Own Song", data_.str(), progress);

    RegisterGameScenes(runtime());
    // This load brings up the song list, from which the imported song's id is read; the scene is
    // loaded again below, once that id is selected, so that the round is built for it.
    runtime().LoadSceneNow("Game Play");
    auto& songs = SoundManager::Instance()->dataSong->songs;
    ASSERT_GE(songs.size(), 7u);
    EXPECT_EQ(songs.back().s_Name, "Own Song");
    // A song's id is its position in the list, so the last of seven songs has id 6.
    EXPECT_EQ(songs.back().id, static_cast<int>(songs.size()) - 1);

    // The round of the imported song, on its own level.
    PlayerPrefsController::SetMusicPlay(songs.back().id);
    runtime().LoadSceneNow("Game Play");
    runtime().Step();
    auto* round = GameManager::Instance();
    auto* ball = PlayerManager::Instance();
    auto* map = MapManager::Instance();
    // The count must equal the one the importer returned, which ties the scene's map to the
    // imported level.
    EXPECT_EQ(map->countPlatform, imported.level.Platforms());
    round->_isTestMode = true;
    ball->_isTestMode = true;
    round->StartGame();
    // The ball is on the last platform when the next index has reached the count and it is
    // touching one. The limit is the last time in the map's list plus 5 s, so a stuck round fails
    // instead of running on.
    ASSERT_TRUE(runtime().RunUntil(
        [&] { return ball->_indexNextPlatform == map->countPlatform && ball->isHitPlatform; },
        map->_listTime.back() + 5.0));
    StepFrames(2);
    EXPECT_TRUE(ball->_isAlive);
    EXPECT_FALSE(round->fxTail->activeSelf());
}

}  // namespace

namespace {

// What the window does with a dropped file, with the importer run in this process instead of as a
// child: a bad file gets a message and changes nothing; music becomes a song of the list, which the bot
// wins at every difficulty.
TEST_F(ImportPlayTest, AFileDroppedOnTheWindowBecomesASongTheBotWinsAtEveryDifficulty) {
    // This importer works inside the call: by the time it returns, done has been given an empty
    // string for success or the exception's text for failure. The song's name is the file name
    // without its extension, so "Dropped Tune.ogg" is listed as Dropped Tune.
    SongImports::SetImporter([&](const std::string& path, std::function<void(double)> progress,
                                 std::function<void(const std::string&)> done) {
        std::ostringstream bar;
        try {
            SongImporter::Import(path, std::filesystem::path(path).stem().string(), data_.str(), bar);
            progress(1);
            done("");
        } catch (const std::exception& e) {
            done(e.what());
        }
    });
    std::string bad = (data_.path() / "notes.ogg").string(),
                music = (data_.path() / "Dropped Tune.ogg").string();
    std::ofstream(bad) << "shopping list: not music";
    std::string midi = (data_.path() / "tune.mid").string();
    Composer::Compose(SongTesting::Song(5, 120, 16, "G", "pop")).Save(midi);
    SongRenderer::Render(midi, music, {});

    RegisterGameScenes(runtime());
    runtime().LoadSceneNow("ListSong");
    StepFrames(2);
    auto* list = runtime().FindObjectOfType<ListSongController>();
    ASSERT_NE(list, nullptr);
    std::size_t shipped = SoundManager::Instance()->dataSong->songs.size();
    // The first run of 0.2 s covers the drop at 0 and stops short of the one at 0.5; the second
    // takes the total to about 0.7 s, past both, so each outcome is checked by itself.
    auto script = ScriptedInput::Parse("at 0 drop " + bad + "\nat 0.5 drop " + music + "\n");
    auto runScript = [&](double seconds) {
        for (double until = runtime().realtimeSinceStartup() + seconds;
             runtime().realtimeSinceStartup() < until;) {
            // A fatal assertion in a lambda leaves the lambda, not the test.
            ASSERT_FALSE(script.BeforeFrame(runtime()));
            runtime().Step();
        }
    };
    runScript(0.2);
    EXPECT_NE(SongImports::Poll().message.find("is not audio"), std::string::npos)
        << SongImports::Poll().message;
    EXPECT_FALSE(std::filesystem::exists(data_.path() / "usersongs" / "catalogue.json"));
    runScript(0.5);
    ASSERT_EQ(SoundManager::Instance()->dataSong->songs.size(), shipped + 1) << SongImports::Poll().message;
    // The leading :: names the game's song type, as SongTesting, opened by the using line, has a
    // function Song too.
    const ::Song& song = SoundManager::Instance()->dataSong->songs.back();
    EXPECT_EQ(song.s_Name, "Dropped Tune");
    EXPECT_NEAR(song.bpm, 120, 2);
    EXPECT_TRUE(PlayerPrefsController::getTypeMusic(song.id));  // a free song of the player's is unlocked

    std::map<SongDifficulty, int> platforms;
    for (SongDifficulty difficulty : {SongDifficulty::Easy, SongDifficulty::Normal, SongDifficulty::Hard}) {
        SCOPED_TRACE(static_cast<int>(difficulty));
        PlayerPrefsController::SetDifficulty(song.id, difficulty);
        PlayerPrefsController::SetMusicPlay(song.id);
        AutoplayRound round;
        AutoPlayer bot;
        RoundTrace::Summary summary = round.Play(runtime(), bot);
        EXPECT_TRUE(summary.win);
        EXPECT_EQ(summary.landed, summary.total);
        platforms[difficulty] = summary.total;
        // The best score is the difficulty's own.
        EXPECT_EQ(PlayerPrefsController::getHigScoreMusic(song.id, difficulty), summary.score);
    }
    EXPECT_LT(platforms[SongDifficulty::Easy], platforms[SongDifficulty::Normal]);
    EXPECT_LE(platforms[SongDifficulty::Normal], platforms[SongDifficulty::Hard]);
    // The lambda holds a pointer to this fixture, so an empty function takes its place before the
    // test ends.
    SongImports::SetImporter({});
}

}  // namespace
