/*
 * Drives the authored song list scene frame by frame and checks its rows, the music preview, the
 * stored progress, the logged events, the import of music files and the way into the play scene. A
 * test first gives SoundManager a catalogue and writes the stored values, then OpenList builds the
 * scene from them. Taps go through the event system, and their effects are read back from the
 * rows, the preferences, the music source, the analytics journal or the log. Rows sit in the
 * content in display order, followed by the "Add your music" row and the privacy row.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/CatalogueSetup.h"
#include "app/ListSongScene.h"
#include "gameplay/AutoRound.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "gameplay/catalogue/SongImports.h"
#include "gameplay/catalogue/SoundManager.h"
#include "screens/ItemSong.h"
#include "screens/ListSongController.h"
#include "sdk/engine_analytics/EngineAnalyticsSubstitute.h"
#include "services/AnalyticService.h"
#include "support/EngineTest.h"

using namespace Engine;
using namespace Engine::UI;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// The authored song list over a catalogue of the test's own; the play scene only counts its loads.
class ListSongControllerTest : public Testing::EngineTest {
protected:
    ListSongControllerTest() {
        auto& services = GameObject::Create("Services");
        services.AddComponent<AnalyticService>().isShowDebugLog = false;
        // The services have to outlive the scene loads, since OpenList loads the list scene anew,
        // in some tests more than once.
        DontDestroyOnLoad(services);
        EnsureSoundManager();
        runtime().RegisterScene(1, "ListSong", BuildListSongScene);
        runtime().RegisterScene(2, "Game Play", [this] { ++playScenes_; });
    }

    // Songs of these kinds, each with a minute of music but `silent`; the free ones unlocked as after
    // the first launch.
    void UseCatalogue(const std::vector<TypeSong>& kinds, int silent = -1) {
        // The catalogue must be in place before OpenList. Calling this again replaces the whole
        // catalogue but leaves the stored preferences as they are.
        auto data = std::make_shared<DataSong>();
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            Song song;
            song.id = static_cast<int>(i);
            song.s_Name = "Song " + std::to_string(i);
            song.typeSong = kinds[i];
            // 60000 samples at 1000 Hz make the minute. The default of -1 matches no index, so
            // then no song is silent.
            if (static_cast<int>(i) != silent)
                song.audio = std::make_shared<AudioClip>(song.s_Name, 1000, 1, std::vector<float>(60000));
            if (kinds[i] == TypeSong::Default) PlayerPrefsController::setTypeMusic(static_cast<int>(i), 1);
            data->songs.push_back(std::move(song));
        }
        SoundManager::Instance()->dataSong = data;
    }
    // The extra frame lets the new scene run once before a test looks at it. After a second call,
    // fetch the controller and the rows again instead of keeping references from the first.
    void OpenList() {
        runtime().LoadSceneNow(1);
        StepFrames(1);
    }
    ListSongController& screen() { return *runtime().FindObjectOfType<ListSongController>(); }
    // The index is the place in the list, not the song's id: songs are ordered by tempo, so the
    // two agree only where the tempos leave the catalogue order alone. The privacy row has no
    // ItemSong, so its index must not be used here.
    ItemSong& Row(int i) {
        return *screen().content->transform().GetChild(i).gameObject().GetComponent<ItemSong>();
    }
    static Image& ImageOf(const Ref<Button>& button) { return *ItemSong::ImageOf(button); }
    // The frame after the click lets the scene act on it before the test looks at the result.
    void Tap(const Ref<Button>& button) {
        EventSystem::current().Click(*button);
        StepFrames(1);
    }
    static AudioSource& Music() { return *SoundManager::Instance()->music; }
    // The tests compare this pointer with the music source's clip, which shows that the very same
    // clip object is playing and not just an equal one.
    static const std::shared_ptr<AudioClip>& ClipOf(int song) {
        return SoundManager::Instance()->dataSong->songs[static_cast<std::size_t>(song)].audio;
    }
    static std::vector<std::string> Events() {
        return EngineAnalytics::EngineAnalyticsSubstitute::Current().journal.calls();
    }
    // The journal keeps a call as one line of text, so an event is matched by its whole wording,
    // parameter included.
    static std::string ButtonEvent(const std::string& param) {
        return "CustomEvent button_click [" + param + "=success]";
    }

    int playScenes_ = 0;
};

TEST_F(ListSongControllerTest, RowsShowTheCatalogueAndTheStoredProgress) {
    std::vector<TypeSong> kinds;
    // Even ids are free and odd ids are locked behind an ad, so rows 0 and 1 below show one of
    // each kind.
    for (int i = 0; i < 12; ++i) kinds.push_back(i % 2 ? TypeSong::Ad : TypeSong::Default);
    UseCatalogue(kinds);
    PlayerPrefsController::setScoreMusic(0, 150);
    PlayerPrefsController::setLikeMusic(0, 1);
    PlayerPrefsController::setRankMusic(2, 2);
    OpenList();

    auto& content = screen().content->transform();
    ASSERT_EQ(content.childCount(), 14);  // 12 rows, the "Add your music" row and the privacy row
    auto& rect = *content.gameObject().GetComponent<RectTransform>();
    // 14 rows at 220 each give the height of 3080. With the pivot at the top edge the content
    // grows downwards.
    EXPECT_EQ(rect.sizeDelta(), Vector2(1102.0f, 3080.0f));
    EXPECT_EQ(rect.pivot(), Vector2(0.5f, 1.0f));
    EXPECT_EQ(content.GetChild(12).gameObject().name(), "ItemAddMusic");
    EXPECT_EQ(content.GetChild(13).gameObject().GetComponent<ItemSong>(), nullptr);

    auto& s = screen();
    ItemSong& free = Row(0);
    EXPECT_EQ(free.idsong, 0);
    EXPECT_EQ(free.txtName->text(), "Song 0");
    EXPECT_EQ(free.txtScore->text(), "150");
    EXPECT_EQ(ImageOf(free.btnLike).sprite(), s.spHeartLike);
    EXPECT_EQ(ImageOf(free.btnPlayMusic).sprite(), s.spCD);
    EXPECT_EQ(ImageOf(free.btnPlayGame).sprite(), s.spBtnPlay);
    EXPECT_EQ(ImageOf(free.btnBgSong).sprite(), s.spBgSongFree);
    EXPECT_TRUE(free.groupStar->activeSelf());
    EXPECT_FALSE(free.txtViewVideo->activeSelf());

    ItemSong& locked = Row(1);
    EXPECT_EQ(locked.txtScore->text(), "0");
    EXPECT_EQ(ImageOf(locked.btnLike).sprite(), s.spHeartNolike);
    EXPECT_EQ(ImageOf(locked.btnPlayMusic).sprite(), s.spCdRewars);
    EXPECT_EQ(ImageOf(locked.btnPlayGame).sprite(), s.spBtnRewars);
    // The play button of a locked row takes the size of its own sprite, so a changed sprite must
    // bring its size along.
    EXPECT_EQ(ImageOf(locked.btnPlayGame).rectTransform().sizeDelta(), s.spBtnRewars->rect().size());
    EXPECT_EQ(ImageOf(locked.btnBgSong).sprite(), s.spBgSongVideo);
    EXPECT_FALSE(locked.groupStar->activeSelf());
    EXPECT_TRUE(locked.txtViewVideo->activeSelf());

    // Rank 2 lights two stars; rank 0 leaves the three as authored.
    auto lit = [&](ItemSong& row) {
        std::vector<bool> stars;
        for (auto& star : row.rank) stars.push_back(star->sprite() == s.spStarRankItemSong);
        return stars;
    };
    EXPECT_THAT(lit(Row(2)), ElementsAre(true, true, false));
    EXPECT_THAT(lit(Row(0)), ElementsAre(false, false, false));
}

TEST_F(ListSongControllerTest, TheSelectedSongPreviewsHalfASecondAfterTheListOpens) {
    UseCatalogue({TypeSong::Default, TypeSong::Default, TypeSong::Default});
    PlayerPrefsController::SetMusicPlay(2);
    SoundManager::Instance()->idOldPlaying = 2;  // the song the play scene left, which still restarts
    OpenList();
    EXPECT_EQ(screen().txtShowNameSong->text(), "Song 2");
    // With the frame from OpenList this is frame 25, still silent. Twelve more make 37, by which
    // time the preview has begun, so the half second ends between the two.
    StepFrames(24);
    EXPECT_FALSE(Music().isPlaying());
    StepFrames(12);
    EXPECT_TRUE(Music().isPlaying());
    EXPECT_EQ(Music().clip(), ClipOf(2));
    EXPECT_TRUE(Music().loop());
    EXPECT_TRUE(Row(2).btnPlayMusic->gameObject().GetComponent<AutoRound>()->isRound);
    EXPECT_TRUE(Row(2).effBtnPlay->activeSelf());
    EXPECT_THAT(Events(), Contains(ButtonEvent("btnPlayMusicClick_idsong_2")));
}

TEST_F(ListSongControllerTest, PreviewingALockedSongPlaysItWithoutSelectingIt) {
    UseCatalogue({TypeSong::Default, TypeSong::Ad, TypeSong::Default});
    OpenList();
    StepFrames(40);  // song 0 previews

    Tap(Row(1).btnPlayMusic);
    EXPECT_EQ(Music().clip(), ClipOf(1));
    EXPECT_TRUE(Row(1).btnPlayMusic->gameObject().GetComponent<AutoRound>()->isRound);
    // Song 0 stays the selected one although song 1 is heard: a preview from the disc of a locked
    // row changes neither the stored choice nor the name shown.
    EXPECT_EQ(PlayerPrefsController::MusicPlay(), 0);
    EXPECT_EQ(screen().txtShowNameSong->text(), "Song 0");
    StepFrames(30);  // the disc turns

    // The background of a free row previews and selects it, and the last disc stops straight.
    Tap(Row(2).btnBgSong);
    EXPECT_EQ(Music().clip(), ClipOf(2));
    EXPECT_EQ(PlayerPrefsController::MusicPlay(), 2);
    EXPECT_EQ(screen().txtShowNameSong->text(), "Song 2");
    auto& oldDisc = *Row(1).btnPlayMusic->gameObject().GetComponent<AutoRound>();
    EXPECT_FALSE(oldDisc.isRound);
    // Stopping the rotation is not enough. The angle must go back to zero too, or the disc would
    // rest tilted where the preview ended.
    EXPECT_EQ(oldDisc.transform().localEulerAngles(), Vector3(0.0f));
    EXPECT_FALSE(Row(1).effBtnPlay->activeSelf());
    EXPECT_TRUE(Row(2).effBtnPlay->activeSelf());
}

TEST_F(ListSongControllerTest, TheSameDiscTwiceKeepsItsMusicAnotherStartsFromTheBeginning) {
    UseCatalogue({TypeSong::Default, TypeSong::Default});
    OpenList();
    StepFrames(40);
    StepFrames(60);
    float before = Music().time();
    // The music has to be well past 0.1 s here, or a restart could not be told from music that
    // simply went on.
    ASSERT_GT(before, 0.5f);
    Tap(Row(0).btnPlayMusic);
    EXPECT_GE(Music().time(), before);
    Tap(Row(1).btnPlayMusic);
    EXPECT_EQ(Music().clip(), ClipOf(1));
    EXPECT_LT(Music().time(), 0.1f);
}

TEST_F(ListSongControllerTest, LikeTogglesTheStoredFlagAndTheHeartAndARebuiltListAgrees) {
    UseCatalogue({TypeSong::Default, TypeSong::Ad});
    PlayerPrefsController::setLikeMusic(1, 1);
    OpenList();
    Tap(Row(1).btnLike);
    // The raw key is read here, not the controller's getter, so renaming the stored key fails the
    // test instead of silently losing players' likes.
    EXPECT_EQ(PlayerPrefs::GetInt("Like1"), 0);
    EXPECT_EQ(ImageOf(Row(1).btnLike).sprite(), screen().spHeartNolike);
    Tap(Row(1).btnLike);
    EXPECT_EQ(PlayerPrefs::GetInt("Like1"), 1);
    EXPECT_EQ(ImageOf(Row(1).btnLike).sprite(), screen().spHeartLike);
    // The second build reads the heart from the stored flag alone, so this shows the tap was saved
    // and not just drawn.
    OpenList();
    EXPECT_EQ(ImageOf(Row(1).btnLike).sprite(), screen().spHeartLike);
    EXPECT_EQ(ImageOf(Row(0).btnLike).sprite(), screen().spHeartNolike);
}

TEST_F(ListSongControllerTest, PlayOnALockedSongUnlocksItAtOnceAndCountsToTheScene) {
    UseCatalogue({TypeSong::Default, TypeSong::Ad});
    OpenList();
    Tap(Row(1).btnPlayGame);
    EXPECT_EQ(PlayerPrefs::GetInt("typeSong1"), 1);
    EXPECT_EQ(PlayerPrefsController::MusicPlay(), 1);
    EXPECT_TRUE(screen().panelLoadding->activeSelf());
    EXPECT_EQ(screen().txtLoading->text(), "0%");
    EXPECT_THAT(Events(), Contains(ButtonEvent("btnPlayClick")));
    // No ad pacing in this scene: the request fails at once and a later tap may ask again.
    EXPECT_TRUE(log().Contains("onCompleteFailed"));
    EXPECT_FALSE(screen().checkViewVideo);
    EXPECT_FALSE(Music().isPlaying());

    std::vector<std::string> shown;
    // The condition runs again and again, and so doubles as a recorder of each new loading text.
    // It stops reading the screen once the play scene has loaded, because the list's controller
    // may then be gone. The limit is 101 steps of 0.05 s plus half a second to spare, 5.55 s.
    ASSERT_TRUE(runtime().RunUntil(
        [&] {
            if (playScenes_ == 0 && (shown.empty() || shown.back() != screen().txtLoading->text()))
                shown.push_back(screen().txtLoading->text());
            return playScenes_ > 0;
        },
        101 * 0.05 + 0.5));
    EXPECT_EQ(shown.back(), "100%");
    // "0%" up to "100%" is 101 different texts, so no step was skipped or shown twice in a row.
    EXPECT_EQ(shown.size(), 101u);
    EXPECT_EQ(playScenes_, 1);

    // The list is built again to show that the unlock was stored: the row now has the plain play
    // button and no video hint.
    OpenList();
    EXPECT_EQ(ImageOf(Row(1).btnPlayGame).sprite(), screen().spBtnPlay);
    EXPECT_FALSE(Row(1).txtViewVideo->activeSelf());
}

TEST_F(ListSongControllerTest, TwoStartsShareTheCountAndOpenThePlaySceneOnce) {
    UseCatalogue({TypeSong::Default});
    OpenList();
    screen().btnCenterClick();
    screen().btnCenterClick();
    // The limit is the time of a single count, 101 steps of 0.05 s or 5.05 s, so a second start
    // may not set the count back.
    ASSERT_TRUE(runtime().RunUntil([&] { return playScenes_ > 0; }, 101 * 0.05));
    // A second load would come shortly after the first, so a few more frames run before the loads
    // are counted. Both taps are still logged as events.
    StepFrames(5);
    EXPECT_EQ(playScenes_, 1);
    auto events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), ButtonEvent("btnCenterClick")), 2);
}

TEST_F(ListSongControllerTest, ASongWithoutMusicIgnoresPreviewAndPlay) {
    UseCatalogue({TypeSong::Default, TypeSong::Default}, 1);
    OpenList();
    StepFrames(40);
    auto& events = EngineAnalytics::EngineAnalyticsSubstitute::Current().journal;
    // The preview of song 0 has already logged an event. Clearing the journal here lets the test
    // demand that the taps on the silent song add none.
    events.Clear();
    Tap(Row(1).btnPlayMusic);
    Tap(Row(1).btnPlayGame);
    // The taps leave the earlier preview's clip in place instead of swapping in an empty one.
    EXPECT_EQ(Music().clip(), ClipOf(0));
    EXPECT_EQ(PlayerPrefsController::MusicPlay(), 1);  // stored before the music is looked at
    EXPECT_FALSE(screen().panelLoadding->activeSelf());
    EXPECT_THAT(Events(), IsEmpty());
    EXPECT_TRUE(log().Contains("btnPlayClick =>1"));
}

// Index 2 is the first past two songs but still has a row in the list, while 40 has neither song
// nor row. Both must be checked against the catalogue, not against the number of rows.
TEST_F(ListSongControllerTest, AStoredSongPastTheCatalogueEndPreviewsNothing) {
    UseCatalogue({TypeSong::Default, TypeSong::Default});
    PlayerPrefsController::SetMusicPlay(2);  // the privacy row's index
    OpenList();
    StepFrames(60);
    EXPECT_FALSE(Music().isPlaying());
    PlayerPrefsController::SetMusicPlay(40);
    OpenList();
    StepFrames(60);
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_EQ(screen().txtShowNameSong->text(), "");
}

TEST_F(ListSongControllerTest, ThePrivacyRowOpensTheConfiguredPageInTheBrowser) {
    std::vector<std::vector<std::string>> launched;
    // The launcher records the command instead of starting a browser. It holds a reference to
    // `launched`, so it has to be taken out again at the end of the test.
    Application::SetProgramLauncher([&](const std::vector<std::string>& arguments) {
        launched.push_back(arguments);
        return true;
    });
    UseCatalogue({TypeSong::Default});
    OpenList();
    std::string url = PrivacyPolicyUrl();
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    ASSERT_EQ(url.rfind("https://", 0), 0u) << url;
    // With one song the children are the song at 0, the "Add your music" row at 1 and the privacy
    // row at 2.
    EventSystem::current().Click(screen().content->transform().GetChild(2).gameObject());
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0].back(), url);
    EXPECT_THAT(Events(), Contains(ButtonEvent("btnItemPolicyClick")));

    // An address that is not a web page is refused, whatever the configuration says.
    screen().privacyPolicyUrl = "file:///etc/passwd";
    screen().btnItemPolicyClick();
    EXPECT_EQ(launched.size(), 1u);
    Application::SetProgramLauncher({});
}

TEST_F(ListSongControllerTest, AnUnreadableLinksFileLeavesThePrivacyRowWithoutAPage) {
    std::string path = (data_.path() / "links.json").string();
    // The file is well-formed JSON, but the address is a number where text is expected. That has
    // to give an empty address and a log line naming the file, not an exception.
    std::ofstream(path) << "{\"privacy_policy_url\": 7}";
    ::setenv("MOLEHOP_LINKS", path.c_str(), 1);
    EXPECT_EQ(PrivacyPolicyUrl(), "");
    EXPECT_TRUE(log().Contains("Links " + path));
    ::unsetenv("MOLEHOP_LINKS");
}

// The back key asks before the game closes: a second press takes the question back, the settings close
// first when they are open, and only Quit quits.
TEST_F(ListSongControllerTest, TheDropDownValueIsLoggedAndTheBackKeyAsksBeforeQuitting) {
    UseCatalogue({TypeSong::Default});
    OpenList();
    screen().SetDropdownIndex(2);
    EXPECT_TRUE(log().Contains("selected: 2"));
    auto& input = runtime().System<InputSystem>();
    // The release and its own frame matter: without them the key would stay down and the next call
    // would not be a new press.
    auto back = [&] {
        input.PressKey(KeyCode::Escape);
        StepFrames(1);
        input.ReleaseKey(KeyCode::Escape);
        StepFrames(1);
    };
    ASSERT_EQ(screen().overlays.size(), 1u);
    screen().overlays[0]->SetActive(true);
    back();
    EXPECT_FALSE(screen().overlays[0]->activeSelf());
    EXPECT_FALSE(screen().quitQuestion->activeSelf());
    back();
    EXPECT_TRUE(screen().quitQuestion->activeSelf());
    back();
    EXPECT_FALSE(screen().quitQuestion->activeSelf());
    EXPECT_FALSE(runtime().quitRequested());
    // The third press closed the question, so a fourth brings it back before its Quit button is
    // pressed.
    back();
    screen()
        .quitQuestion->transform()
        .Find("btnQuit")
        ->gameObject()
        .GetComponent<UI::Button>()
        ->onClick()
        .Invoke();
    EXPECT_TRUE(runtime().quitRequested());
}

}  // namespace

namespace {

TEST_F(ListSongControllerTest, RowsGoSlowestFirstAndShowTheTempoTheLengthAndTheChosenDifficulty) {
    UseCatalogue({TypeSong::Default, TypeSong::Default, TypeSong::Default, TypeSong::Default});
    // The tempos are set before OpenList because the order is worked out when the list is built.
    auto& songs = SoundManager::Instance()->dataSong->songs;
    songs[0].bpm = 150;
    songs[1].bpm = 90;
    songs[2].bpm = 120;
    songs[3].bpm = 60;  // the player's own: after the shipped ones, whatever its tempo
    songs[3].imported = true;
    PlayerPrefsController::setScoreMusic(1, 40);  // Normal's best, as stored before difficulties
    OpenList();

    auto& content = screen().content->transform();
    std::vector<int> order;
    for (int i = 0; i < 4; ++i)
        order.push_back(content.GetChild(i).gameObject().GetComponent<ItemSong>()->idsong);
    // The shipped songs come by tempo: song 1 at 90, song 2 at 120, song 0 at 150. Song 3 is the
    // slowest at 60 but comes last because it is imported.
    EXPECT_THAT(order, ElementsAre(1, 2, 0, 3));
    // The first row is song 1, so the scores below are stored under id 1.
    ItemSong& slow = Row(0);
    EXPECT_EQ(slow.txtInfo->text(), "90 BPM  1:00");
    EXPECT_FALSE(slow.btnRemove->gameObject().activeSelf());
    EXPECT_TRUE(Row(3).btnRemove->gameObject().activeSelf());

    // The difficulty button goes Normal, Hard, Easy, Normal; the score shown is the difficulty's own.
    EXPECT_EQ(slow.txtDifficulty->text(), "NORMAL");
    EXPECT_EQ(slow.txtScore->text(), "40");
    std::vector<std::string> shown;
    for (int tap = 0; tap < 3; ++tap) {
        Tap(slow.btnDifficulty);
        shown.push_back(slow.txtDifficulty->text() + " " + slow.txtScore->text());
        // This comes after "HARD 0" was noted and while Hard is chosen, so the 70 is stored for
        // Hard. Normal must still show its 40 when the button comes round again.
        if (tap == 0) PlayerPrefsController::setScoreMusic(1, 70);  // a Hard round
    }
    EXPECT_THAT(shown, ElementsAre("HARD 0", "EASY 0", "NORMAL 40"));
    EXPECT_EQ(PlayerPrefsController::getHigScoreMusic(1, SongDifficulty::Hard), 70);
    EXPECT_EQ(PlayerPrefsController::Difficulty(1), SongDifficulty::Normal);
}

// A file dropped on the window while the list shows its first rows scrolls the list to the "Add your
// music" row, whose bar then follows the import's progress.
TEST_F(ListSongControllerTest, ADroppedFileBringsTheAddYourMusicRowIntoViewWithItsBar) {
    std::function<void(double)> report;
    std::function<void(const std::string&)> finish;
    // The importer only keeps the two callbacks, so the test itself decides how far the import is
    // and when it ends. The path is never opened, and the file need not exist.
    SongImports::SetImporter([&](const std::string&, std::function<void(double)> progress,
                                 std::function<void(const std::string&)> done) {
        report = progress;
        finish = done;
    });
    UseCatalogue(std::vector<TypeSong>(12, TypeSong::Default));
    OpenList();
    GameObject* row = nullptr;
    auto& content = screen().content->transform();
    for (int i = 0; i < content.childCount(); ++i)
        if (content.GetChild(i).gameObject().name() == "ItemAddMusic")
            row = &content.GetChild(i).gameObject();
    ASSERT_NE(row, nullptr);
    auto* view = screen().content->transform().parent()->gameObject().GetComponent<RectTransform>();
    ASSERT_NE(view, nullptr);
    // Corner 0 gives the lower edge and corner 1 the upper. The row counts as shown only when it
    // lies wholly inside the view, with half a unit allowed for rounding.
    auto shown = [&] {
        auto rowCorners = row->GetComponent<RectTransform>()->GetWorldCorners();
        auto viewCorners = view->GetWorldCorners();
        return rowCorners[0].y >= viewCorners[0].y - 0.5f && rowCorners[1].y <= viewCorners[1].y + 0.5f;
    };
    ASSERT_FALSE(shown()) << "twelve songs fill more than the view";

    ASSERT_TRUE(SongImports::Import("/music/dropped.ogg"));
    StepFrames(1);
    EXPECT_TRUE(shown());
    RectTransform* bar = nullptr;
    for (int i = 0; i < row->transform().childCount(); ++i)
        if (row->transform().GetChild(i).gameObject().name() == "Bar")
            bar = row->transform().GetChild(i).gameObject().GetComponent<RectTransform>();
    ASSERT_NE(bar, nullptr);
    std::vector<float> widths;
    // The width must be in proportion to the progress, with nothing added: 0.45 / 0.1 is 4.5 and
    // 0.8 / 0.1 is 8.
    for (double done : {0.1, 0.45, 0.8}) {
        report(done);
        StepFrames(1);
        widths.push_back(bar->sizeDelta().x);
    }
    EXPECT_TRUE(bar->gameObject().activeSelf());
    EXPECT_GT(widths[0], 0.0f);
    EXPECT_NEAR(widths[1] / widths[0], 4.5f, 0.01f);
    EXPECT_NEAR(widths[2] / widths[0], 8.0f, 0.01f);
    // The import is ended before the importer is removed, so that none is left running when the
    // test's own callbacks go out of scope.
    finish("stopped");
    SongImports::SetImporter({});
}

TEST_F(ListSongControllerTest, TheAddYourMusicRowOffersTheMusicFolderAndImportsThePickedFile) {
    Testing::TempFolder home;
    std::filesystem::create_directories(home.path() / "Music");
    // "b song" is created before "a song" to show that the list sorts by name, and the text file
    // to show that only music is offered.
    for (const char* name : {"b song.mp3", "a song.ogg", "notes.txt"})
        std::ofstream(home.path() / "Music" / name) << "x";
    const char* oldHome = std::getenv("HOME");
    // The value is copied at once, because the pointer from getenv may no longer hold once setenv
    // changes the variable.
    std::string savedHome = oldHome ? oldHome : "";
    ::setenv("HOME", home.str().c_str(), 1);
    ::unsetenv("XDG_MUSIC_DIR");
    std::vector<std::string> imported;
    // `done` is called inside the import itself, so the outcome is already known when the next
    // frame draws the row.
    SongImports::SetImporter([&](const std::string& path, std::function<void(double)>,
                                 std::function<void(const std::string&)> done) {
        imported.push_back(path);
        done("not music");
    });
    UseCatalogue({TypeSong::Default});
    OpenList();
    auto& content = screen().content->transform();
    EventSystem::current().Click(content.GetChild(1).gameObject());  // the "Add your music" row
    StepFrames(1);
    ASSERT_EQ(content.childCount(), 5);  // the song, the row, two files, the privacy row
    GameObject& first = content.GetChild(2).gameObject();
    EXPECT_EQ(first.name(), "ItemPickFile0");
    EXPECT_EQ(first.GetComponentInChildren<Text>()->text(), "a song.ogg");
    EventSystem::current().Click(first);
    StepFrames(1);
    EXPECT_THAT(imported, ElementsAre((home.path() / "Music" / "a song.ogg").string()));
    // The file rows go away after the choice, which leaves the song, the "Add your music" row and
    // the privacy row.
    EXPECT_EQ(content.childCount(), 3);
    // The outcome shows on the row.
    Text* label = nullptr;
    for (int i = 0; i < content.GetChild(1).childCount(); ++i)
        if (content.GetChild(1).GetChild(i).gameObject().name() == "Label")
            label = content.GetChild(1).GetChild(i).gameObject().GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "not music");
    // The importer refers to this test's `imported`, so it must not stay set after the test
    // returns.
    SongImports::SetImporter({});
    ::setenv("HOME", savedHome.c_str(), 1);
}

}  // namespace
