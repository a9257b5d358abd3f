// An imported song in the game: listed after the shipped songs and played to a win.
#include <gtest/gtest.h>

#include "SongFixtures.h"
#include "SongImporter.h"
#include "app/Scenes.h"
#include "gameplay/GameManager.h"
#include "gameplay/MapManager.h"
#include "gameplay/PlayerManager.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SoundManager.h"

using namespace SongTesting;

namespace {

// The engine fixture supplies the runtime and the data folder, and the song is imported into that
// same folder.
class ImportPlayTest : public Testing::EngineTest {};

TEST_F(ImportPlayTest, AnImportedSongIsListedLastAndPlaysToAWin) {
    std::string audio = (data_.path() / "click.wav").string();
    WriteAudio(audio, ClickTrack(110, 30, 44100, 0.5), 44100);
    std::ostringstream progress;
    // Imported before the first scene is loaded, so the song is already on disk whenever the game
    // reads its catalogue.
    auto imported = SongImporter::Import(audio, "Own Song", data_.str(), progress);

    RegisterGameScenes(runtime());
    runtime().LoadSceneNow("Game Play");
    auto& songs = SoundManager::Instance()->dataSong->songs;
    // At least six shipped songs plus the imported one.
    ASSERT_GE(songs.size(), 7u);
    EXPECT_EQ(songs.back().s_Name, "Own Song");
    // The id must equal the position in the list, since SetMusicPlay selects by position: the last
    // of 7 songs has id 6.
    EXPECT_EQ(songs.back().id, static_cast<int>(songs.size()) - 1);

    // The round of the imported song, on its own level.
    PlayerPrefsController::SetMusicPlay(songs.back().id);
    // The first load served to read the song list; this one starts a round with the new selection.
    runtime().LoadSceneNow("Game Play");
    runtime().Step();
    auto* round = GameManager::Instance();
    auto* ball = PlayerManager::Instance();
    auto* map = MapManager::Instance();
    EXPECT_EQ(map->countPlatform, imported.level.Platforms());
    round->_isTestMode = true;
    ball->_isTestMode = true;
    round->StartGame();
    // Done when the next platform's index equals the platform count, one past the last index, and
    // the ball has landed. The limit is 5 s after the last beat.
    ASSERT_TRUE(runtime().RunUntil(
        [&] { return ball->_indexNextPlatform == map->countPlatform && ball->isHitPlatform; },
        map->_listTime.back() + 5.0));
    StepFrames(2);
    EXPECT_TRUE(ball->_isAlive);
    EXPECT_FALSE(round->fxTail->activeSelf());
}

}  // namespace
