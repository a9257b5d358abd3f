/*
 * Checks the stored player progress, the loading of the packaged and the player's song catalogues,
 * the removal of an imported song, and the music player. Catalogue tests write JSON and music
 * files to disk and then load them: the packaged folder is handed over by restarting the runtime,
 * while the player's catalogue under `data_` is read afresh by each load. Packaged songs come
 * first and the player's follow, so a song's id is its place in the joined list, and the progress
 * keys are built from that id. The music player's tests use songs made in memory and move time on
 * by stepping frames.
 */
#include <fstream>

#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SongCatalogue.h"
#include "gameplay/catalogue/SongImports.h"
#include "gameplay/catalogue/SoundManager.h"
#include "support/EngineTest.h"

using namespace Engine;

namespace {

using Prefs = PlayerPrefsController;

class CatalogueTest : public Testing::EngineTest {
protected:
    // A file stream creates no folders, so the parents are made first. The stream is a temporary,
    // closed at the end of its statement, so the text is on disk before the next call reads it. An
    // existing file is replaced, which lets a loop reuse one path.
    static void Write(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    // The values are pasted in unescaped, so they must hold no quotes or backslashes. Entry("b",
    // "x.ogg", 1) gives s_Name "b", name_beat "b_beat", name_type "b_type", audio "x.ogg" and
    // typeSong 1.
    static std::string Entry(const std::string& name, const std::string& audio = "", int type = 0) {
        return R"({"s_Name":")" + name + R"(","name_beat":")" + name + R"(_beat","name_type":")" + name +
               R"(_type","audio":")" + audio + R"(","typeSong":)" + std::to_string(type) + "}";
    }
    // A packaged folder of the test's own, with this catalogue.
    void UsePackaged(const std::string& catalogue) {
        Write(packaged_.path() / "catalogue.json", catalogue);
        auto options = DefaultOptions();
        options.streamingAssetsPath = packaged_.str();
        RestartRuntime(options);
    }
    // GoogleTest builds a new fixture for each test, so tests never share this folder; a second
    // UsePackaged within one test overwrites the same catalogue.json.
    Testing::TempFolder packaged_;
};

// With no key stored, the first-run and tutorial questions answer true and the rest answer 0 or
// false. The first-run flag is inverted: storing 1 makes firtApp() false.
TEST_F(CatalogueTest, FreshInstallReadsAsNothingStored) {
    EXPECT_TRUE(Prefs::firtApp());
    EXPECT_TRUE(Prefs::Tutorial());
    EXPECT_EQ(Prefs::MusicPlay(), 0);
    EXPECT_EQ(Prefs::getHigScoreMusic(3), 0);
    EXPECT_EQ(Prefs::getRankMusic(3), 0);
    EXPECT_FALSE(Prefs::getLikeMusic(3));
    EXPECT_FALSE(Prefs::getTypeMusic(3));
    EXPECT_FALSE(Prefs::IsIpad_Iphone4());
    Prefs::setFirtApp(1);
    Prefs::SetMusicPlay(4);
    EXPECT_FALSE(Prefs::firtApp());
    // The raw keys are checked as well as the getters, because progress already stored on a device
    // is found only under these exact spellings.
    EXPECT_EQ(PlayerPrefs::GetInt("firtRunapp"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("musicplay0"), 4);
}

TEST_F(CatalogueTest, BestScoreAndRankOnlyGrow) {
    struct Step {
        int score;
        int expected;
    };
    // The steps are a first value, an equal one, a lower one and a higher one: 10, 10, 4, 11 must
    // leave 10, 10, 10, 11.
    for (Step step : {Step{10, 10}, Step{10, 10}, Step{4, 10}, Step{11, 11}}) {
        Prefs::setScoreMusic(3, step.score);
        Prefs::setRankMusic(3, step.score);
        EXPECT_EQ(PlayerPrefs::GetInt("higscore3"), step.expected);
        EXPECT_EQ(Prefs::getRankMusic(3), step.expected);
    }
    EXPECT_EQ(Prefs::getHigScoreMusic(4), 0);  // keys are per song
}

// Only values above zero read as true, so -1 is false and 2 is true. The setters store the number
// as given, without reducing it to 0 or 1.
TEST_F(CatalogueTest, FlagsReadAsTheirSign) {
    struct Case {
        int stored;
        bool flag;
    };
    for (Case c : {Case{2, true}, Case{1, true}, Case{0, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.stored);
        Prefs::setLikeMusic(7, c.stored);
        Prefs::setTypeMusic(7, c.stored);
        Prefs::setIpad_Iphone4(c.stored);
        EXPECT_EQ(Prefs::getLikeMusic(7), c.flag);
        EXPECT_EQ(Prefs::getTypeMusic(7), c.flag);
        EXPECT_EQ(Prefs::IsIpad_Iphone4(), c.flag);
        EXPECT_EQ(PlayerPrefs::GetInt("Like7"), c.stored);
        EXPECT_EQ(PlayerPrefs::GetInt("typeSong7"), c.stored);
    }
}

TEST_F(CatalogueTest, ShippedSongsComeFirstAndUserSongsAreAppended) {
    Write(packaged_.path() / "music/a.ogg", "not decoded here");
    UsePackaged(R"({"songs":[)" + Entry("a", "music/a.ogg") + "," + Entry("b", "music/missing.ogg", 1) +
                "]}");
    Write(data_.path() / "usersongs/catalogue.json", R"({"songs":[)" + Entry("mine", "", 2) + "]}");
    std::vector<std::string> opened;
    // The opener passed to Load stands in for the real decoder, so a.ogg may hold plain text, and
    // the recorded paths show which songs had a file worth opening.
    auto data = SongCatalogue::Load([&](const std::string& path) {
        opened.push_back(path);
        return std::make_shared<AudioClip>("clip", 1.0f, nullptr);
    });
    ASSERT_EQ(data->songs.size(), 3u);
    // Ids run on across both catalogues: a is 0, b is 1, and the player's "mine" is 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(data->songs[static_cast<std::size_t>(i)].id, i);
    EXPECT_EQ(data->songs[0].name_beat, "a_beat");
    EXPECT_EQ(data->songs[0].name_type, "a_type");
    EXPECT_TRUE(data->songs[0].audio);
    EXPECT_FALSE(data->songs[1].audio);  // a missing file: no clip, and nothing opened
    EXPECT_EQ(data->songs[1].typeSong, TypeSong::Ad);
    EXPECT_EQ(data->songs[2].s_Name, "mine");
    EXPECT_EQ(data->songs[2].typeSong, TypeSong::Currency_Soft);
    // Of three songs only "a" reaches the opener: the file of "b" is missing and "mine" names no
    // audio.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], (packaged_.path() / "music/a.ogg").string());
}

TEST_F(CatalogueTest, MusicIsOpenedWithoutDecoding) {
    // One second of 8 kHz mono 16-bit silence.
    std::string wav = "RIFF";
    // Bytes go out lowest first, as WAV requires, whatever the host's byte order: 16000 (0x3E80)
    // becomes 80 3E 00 00.
    auto put32 = [&wav](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) wav += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto put16 = [&wav](std::uint16_t v) {
        wav += static_cast<char>(v & 0xFF);
        wav += static_cast<char>(v >> 8);
    };
    // The RIFF size counts everything after its own field: 4 bytes for "WAVE", 24 for the format
    // chunk, 8 for the data chunk's header, then the samples, 16036 in all.
    put32(36 + 16000);
    wav += "WAVEfmt ";
    put32(16);
    // PCM, one channel, 8000 samples a second. At 2 bytes a sample that is 16000 bytes a second,
    // so 16000 bytes of data last exactly one second.
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    wav += "data";
    put32(16000);
    wav += std::string(16000, '\0');
    Write(packaged_.path() / "music/a.wav", wav);
    Write(packaged_.path() / "music/b.ogg", "not a sound");
    UsePackaged(R"({"songs":[)" + Entry("a", "music/a.wav") + "," + Entry("b", "music/b.ogg") + "]}");
    auto data = SongCatalogue::Load();
    ASSERT_TRUE(data->songs[0].audio);
    // The length has to be known while loaded() is still false, so it cannot come from decoded
    // samples.
    EXPECT_FLOAT_EQ(data->songs[0].audio->length(), 1.0f);
    EXPECT_TRUE(data->songs[0].audio->decodedOnDemand());
    EXPECT_FALSE(data->songs[0].audio->loaded());  // nothing decoded yet
    // Music that cannot be opened costs the song its clip and logs one warning, but the song keeps
    // its place in the list.
    EXPECT_FALSE(data->songs[1].audio);
    EXPECT_EQ(log().Count("no music from", LogType::Warning), 1);
}

TEST_F(CatalogueTest, BrokenCataloguesAreReported) {
    UsePackaged(R"({"songs":[)" + Entry("a") + "]}");
    // One bad song of the player's is left out, with its reason; the others stay.
    Write(data_.path() / "usersongs/catalogue.json", R"({"songs":[)" + Entry("ok") + "," +
                                                         Entry("bad", "", 7) + R"(,{"s_Name":1},)" +
                                                         Entry("fine") + "]}");
    auto data = SongCatalogue::Load();
    // The packaged "a" plus "ok" and "fine". Ids are given after the bad entries are dropped, so
    // "fine", fourth in its file, gets id 2 and leaves no gap.
    ASSERT_EQ(data->songs.size(), 3u);
    EXPECT_EQ(data->songs[1].s_Name, "ok");
    EXPECT_EQ(data->songs[2].s_Name, "fine");
    EXPECT_EQ(data->songs[2].id, 2);
    EXPECT_EQ(log().Count("a song is left out", LogType::Warning), 2);
    EXPECT_TRUE(log().Contains("unknown typeSong 7"));
    // The reported index is the place in the player's own file, counted from 0 with bad entries
    // included: ok 0, bad 1, the numeric s_Name 2.
    EXPECT_TRUE(log().Contains("songs[2].s_Name"));

    // A user catalogue that cannot be read at all adds nothing; the shipped songs stay.
    for (std::string text : {std::string("[1,2"), std::string(200'000, '[') + std::string(200'000, ']'),
                             std::string("{\"songs\":{}}")}) {
        // The nested text is 400,000 characters long, so only its start goes into the trace. Its
        // brackets balance, which leaves depth as the only reason to refuse it.
        SCOPED_TRACE(text.substr(0, 20));
        Write(data_.path() / "usersongs/catalogue.json", text);
        EXPECT_EQ(SongCatalogue::Load()->songs.size(), 1u);
    }
    EXPECT_TRUE(log().Contains("nested deeper than 100 levels"));

    // The packaged catalogue is held to a stricter rule than the player's: an empty file, an empty
    // list, one incomplete song or cut-off JSON each fails the whole load.
    for (std::string text : {"", "{\"songs\":[]}", "{\"songs\":[{\"s_Name\":\"x\"}]}", "[1,2"}) {
        SCOPED_TRACE(text);
        UsePackaged(text);
        EXPECT_THROW(SongCatalogue::Load(), CatalogueException);
    }
}

TEST_F(CatalogueTest, TheShippedCatalogueNamesFilesThatExist) {
    auto data = SongCatalogue::Load();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(data->songs.empty());
    for (const Song& song : data->songs) {
        SCOPED_TRACE(song.s_Name);
        auto folder = std::filesystem::path(Application::streamingAssetsPath());
        EXPECT_TRUE(std::filesystem::exists(folder / (song.name_beat + ".txt")));
        EXPECT_TRUE(std::filesystem::exists(folder / (song.name_type + ".txt")));
    }
}

class SoundManagerTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        runtime().RegisterScene(0, "A", [] {});
        runtime().RegisterScene(1, "B", [] {});
        // The scene is loaded before the player is created, so the player is present when a later
        // test loads scene 1 and must survive that change.
        runtime().LoadSceneNow(0);
        auto& object = GameObject::Create("SoundManager");
        player_ = &object.AddComponent<SoundManager>();
        player_->music = object.AddComponent<AudioSource>();
        player_->dataSong = std::make_shared<DataSong>();
        for (int i = 0; i < 6; ++i) {
            Song song;
            song.id = i;
            // 441,000 mono samples at 44,100 a second make ten seconds, longer than any test here
            // plays, so no song reaches its end.
            song.audio = std::make_shared<AudioClip>("song" + std::to_string(i), 44100, 1,
                                                     std::vector<float>(44100 * 10));
            player_->dataSong->songs.push_back(song);
        }
    }
    SoundManager* player_ = nullptr;
};

TEST_F(SoundManagerTest, ReplayingTheCurrentSongFromTheListKeepsItsPlace) {
    player_->PlayMusic(5, true, true);
    StepFrames(60);
    float position = player_->music->time();
    EXPECT_GT(position, 0.5f);
    player_->PlayMusic(5, true, true);  // the same preview: nothing happens
    EXPECT_FLOAT_EQ(player_->music->time(), position);
    EXPECT_TRUE(player_->music->loop());
    // With both flags false the same song restarts at zero and stops looping, although it is
    // already the current one.
    player_->PlayMusic(5, false, false);  // from the play scene: from the beginning
    EXPECT_FLOAT_EQ(player_->music->time(), 0.0f);
    EXPECT_FALSE(player_->music->loop());
    EXPECT_EQ(player_->idOldPlaying, 5);
    StepFrames(30);
    player_->SaveTime();
    // Thirty frames are about half a second; the tolerance is slightly more than one frame at 60 a
    // second.
    EXPECT_NEAR(player_->saveTime, 0.5f, 0.02f);
}

TEST_F(SoundManagerTest, OneMusicPlayerSurvivesLoads) {
    EXPECT_EQ(SoundManager::Instance(), player_);
    SceneManager::LoadScene(1);
    StepFrames(1);
    EXPECT_EQ(SoundManager::Instance(), player_);
    // A Ref reads as false once its target is destroyed, which a plain pointer could not show. The
    // second player must be gone after one frame, leaving the first as the instance.
    Ref<SoundManager> copy(GameObject::Create("copy").AddComponent<SoundManager>());
    StepFrames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(SoundManager::Instance(), player_);
}

TEST_F(SoundManagerTest, WithoutAMusicSourceNothingHappens) {
    player_->music.Reset();
    player_->PauseMusic();
    player_->UnPauseMusic();
    player_->StopMusic();
    player_->StopMusic(true);
    player_->PlayMusic();
    player_->PlayMusic(1, false, false);
    player_->SaveTime();
    // The selection is recorded even though there was no source to play it on.
    EXPECT_EQ(player_->idOldPlaying, 1);
    player_->PlayMusic(99, false, false);  // a stored selection beyond the catalogue
    EXPECT_EQ(player_->idOldPlaying, 1);
    EXPECT_TRUE(log().Contains("no song 99"));
}

}  // namespace

namespace {

TEST_F(CatalogueTest, BestScoresAndStarsAreKeptPerDifficultyWithNormalOnTheOldKeys) {
    // Progress stored before there were difficulties is Normal's.
    PlayerPrefs::SetInt("higscore3", 120);
    PlayerPrefs::SetInt("rank3", 2);
    EXPECT_EQ(Prefs::Difficulty(3), SongDifficulty::Normal);
    EXPECT_EQ(Prefs::getHigScoreMusic(3), 120);
    EXPECT_EQ(Prefs::getRankMusic(3), 2);

    // Playing at Easy keeps its own best, and leaves Normal's as it was.
    Prefs::SetDifficulty(3, SongDifficulty::Easy);
    // Without a difficulty argument the getters and setters use the song's chosen one, so the 120
    // under Normal is not seen here. Easy and Hard put their name before the id, as in
    // higscoreEasy3.
    EXPECT_EQ(Prefs::getHigScoreMusic(3), 0);
    Prefs::setScoreMusic(3, 300);
    Prefs::setRankMusic(3, 3);
    EXPECT_EQ(PlayerPrefs::GetInt("higscoreEasy3"), 300);
    EXPECT_EQ(PlayerPrefs::GetInt("rankEasy3"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("higscore3"), 120);
    EXPECT_EQ(Prefs::getHigScoreMusic(3, SongDifficulty::Normal), 120);
    EXPECT_EQ(Prefs::getHigScoreMusic(3, SongDifficulty::Hard), 0);
    Prefs::SetDifficulty(3, SongDifficulty::Hard);
    Prefs::setScoreMusic(3, 10);
    // A score of 10 is stored although Easy holds 300, because each difficulty has its own best.
    EXPECT_EQ(PlayerPrefs::GetInt("higscoreHard3"), 10);
    // Other songs keep their own choice; an unknown stored value reads as Normal.
    EXPECT_EQ(Prefs::Difficulty(4), SongDifficulty::Normal);
    PlayerPrefs::SetInt("difficulty4", 7);
    EXPECT_EQ(Prefs::Difficulty(4), SongDifficulty::Normal);
    EXPECT_STREQ(Prefs::LevelSuffix(SongDifficulty::Easy), "_easy");
    EXPECT_STREQ(Prefs::LevelSuffix(SongDifficulty::Normal), "");
}

TEST_F(CatalogueTest, RemovingAnImportedSongTakesItsFilesAndMovesTheLaterSongsProgress) {
    UsePackaged(R"({"songs":[)" + Entry("a") + "]}");
    auto user = data_.path() / "usersongs";
    std::string entries;
    for (const char* name : {"one", "two", "three"}) {
        Write(user / (std::string(name) + ".ogg"), "music");
        for (const char* suffix : {"", "_easy", "_hard"}) {
            Write(user / (std::string(name) + "_beat" + suffix + ".txt"), "1#2");
            Write(user / (std::string(name) + "_type" + suffix + ".txt"), "1\n1\n");
        }
        // The beat and type names start with "usersongs/", while the audio name is relative to
        // that folder.
        entries += std::string(entries.empty() ? "" : ",") + R"({"s_Name":")" + name +
                   R"(","name_beat":"usersongs/)" + name + R"(_beat","name_type":"usersongs/)" + name +
                   R"(_type","audio":")" + name + R"(.ogg"})";
    }
    Write(user / "catalogue.json", R"({"songs":[)" + entries + "]}");
    Write(data_.path() / "keep.txt", "not the song's");
    // Songs 1, 2 and 3 are the imported ones; 2 ("two") goes.
    PlayerPrefs::SetInt("higscore2", 50);
    PlayerPrefs::SetInt("higscore3", 70);
    PlayerPrefs::SetInt("rankEasy3", 2);
    PlayerPrefs::SetInt("difficulty3", 2);
    PlayerPrefs::SetInt("higscore1", 10);

    // Remove returns an empty string on success and a non-empty one on refusal. With one packaged
    // song, id 2 is the second imported entry, "two".
    EXPECT_NE(SongImports::Remove(0, 1), "");  // a shipped song stays
    ASSERT_EQ(SongImports::Remove(2, 1), "");
    // Only the list matters here, so the opener returns no clip and the dummy .ogg files are never
    // decoded.
    auto data = SongCatalogue::Load([](const std::string&) { return nullptr; });
    ASSERT_EQ(data->songs.size(), 3u);
    EXPECT_EQ(data->songs[2].s_Name, "three");
    EXPECT_TRUE(data->songs[2].imported);
    EXPECT_FALSE(data->songs[0].imported);
    EXPECT_FALSE(std::filesystem::exists(user / "two.ogg"));
    for (const char* suffix : {"", "_easy", "_hard"}) {
        EXPECT_FALSE(std::filesystem::exists(user / (std::string("two_beat") + suffix + ".txt")));
        EXPECT_TRUE(std::filesystem::exists(user / (std::string("three_type") + suffix + ".txt")));
    }
    EXPECT_TRUE(std::filesystem::exists(data_.path() / "keep.txt"));
    // "three" is song 2 now, with its scores and its chosen difficulty.
    EXPECT_EQ(PlayerPrefs::GetInt("higscore2"), 70);
    // Progress moves down with the id: the 70 of "three" replaces the 50 of the removed song, and
    // its Easy rank and difficulty come along.
    EXPECT_EQ(PlayerPrefs::GetInt("rankEasy2"), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("difficulty2"), 2);
    // The vacated last id must hold nothing, or the next song to get id 3 would start with a score
    // of 70.
    EXPECT_FALSE(PlayerPrefs::HasKey("higscore3"));
    EXPECT_EQ(PlayerPrefs::GetInt("higscore1"), 10);
    EXPECT_NE(SongImports::Remove(5, 1), "");  // past the end: nothing
}

}  // namespace
