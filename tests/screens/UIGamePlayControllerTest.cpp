/*
 * Plays the play screen through its buttons and public methods and checks score, progress, stars,
 * song slots and scene changes. A typical test prepares the catalogue or the completed share,
 * calls GameOver to open the results, taps buttons, then reads the widgets, the stored
 * preferences, the analytics events and the ad network's journal. Preferences and catalogue edits
 * carry over a Reload within a test, which is why several tests reset a stored value before the
 * next case. Animated results are read only after stepping frames or running time forward.
 */
#include <gmock/gmock.h>

#include <algorithm>

#include "PlayScreenFixture.h"
#include "engine/Engine.h"
#include "gameplay/AutoRound.h"
#include "gameplay/PoolObjectManager.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "screens/ItemSong.h"
#include "screens/LoadPersent.h"
#include "screens/starFxController.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

// The play screen's own rules, on the authored scene.
class UIGamePlayControllerTest : public Testing::PlayScreenFixture {
protected:
    // The slot object and its component are dereferenced unchecked, so k must name an existing
    // entry of itemSongNew; the tests use 0 to 2.
    ItemSong& Slot(int k) {
        return *screen_->itemSongNew[static_cast<std::size_t>(k)]->GetComponent<ItemSong>();
    }
    // The catalogue cut to `n` songs, each with a music clip, locked where `locked` says.
    void Catalogue(const std::vector<bool>& locked) {
        auto& songs = sound_->dataSong->songs;
        // This can also grow the list. Added songs start without a clip, so the loop lends them
        // song 0's, which must therefore have one itself.
        songs.resize(locked.size());
        for (std::size_t i = 0; i < songs.size(); ++i) {
            // Ids are made equal to indexes, because the tests use a slot's idsong to index the
            // song list.
            songs[i].id = static_cast<int>(i);
            if (!songs[i].audio) songs[i].audio = songs[0].audio;
            // A stored type of 0 means locked and 1 unlocked; getTypeMusic reads false for a
            // locked song.
            PlayerPrefsController::setTypeMusic(static_cast<int>(i), locked[i] ? 0 : 1);
        }
    }
    std::vector<std::string> ButtonEvents() { return Events("button_click"); }
};

TEST_F(UIGamePlayControllerTest, ScoreCountsLandingsStarsAndDiamondsAndKeepsTheBest) {
    // The id is kept so that the best score is read for the same song before and after the reload.
    const int song = PlayerPrefsController::MusicPlay();
    Tap("PanelStart");
    ASSERT_TRUE(AimAt(3));  // three landings
    screen_->AddScore(5);   // a star
    screen_->AddScore(5);   // a diamond's points
    screen_->AddDiamond(1, ball_->_player->position());
    // Three landings at 2 points give 6, and the two additions of 5 make 16. AddDiamond raises
    // only the diamond counter, not the score.
    EXPECT_EQ(screen_->score, 16);
    EXPECT_EQ(screen_->TextScore->text(), "16");
    EXPECT_EQ(screen_->diamond, 1);
    EXPECT_EQ(screen_->txtDiamond->text(), "1");
    EXPECT_EQ(PlayerPrefsController::getHigScoreMusic(song), 16);
    // Each addition floats its "+N" over the score.
    std::vector<std::string> shown;
    // The label text sits on the first child of the tagged object. Inactive objects are skipped so
    // that only additions still on show are counted.
    for (GameObject* point : GameObject::FindGameObjectsWithTag("txtPoint"))
        if (point->activeInHierarchy())
            shown.push_back(point->transform().GetChild(0).gameObject().GetComponent<UI::Text>()->text());
    // (a landing's "+2" floats for less than a hop)
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "+5"), 2);
    EXPECT_GE(std::count(shown.begin(), shown.end(), "+2"), 1);

    // The diamond icon flies from the diamond to the counter and goes.
    auto icons = [] {
        int n = 0;
        // Entries in the object list can be null, hence the test before the name is read.
        for (auto& object : Runtime::Current().objects())
            if (object && object->name() == "DiamondIcon(Clone)") ++n;
        return n;
    };
    EXPECT_EQ(icons(), 1);
    StepFrames(35);
    EXPECT_EQ(icons(), 0);

    // A later round with less leaves the best as it was.
    Reload();
    // 10 points is below the stored 16, so the best must not move.
    screen_->AddScore(10);
    EXPECT_EQ(PlayerPrefsController::getHigScoreMusic(song), 16);
}

TEST_F(UIGamePlayControllerTest, ProgressIsTheShareOfTheSongAtTheLastLanding) {
    // The fixture's clip is 600 s long.
    struct Case {
        std::optional<std::string> st;
        float saveTime;
        float fill;
    };
    // With no state the share is saveTime over length: 150 / 600 = 0.25. "PreVictory" gives 1
    // although 30 / 600 would be 0.05, and another text gives 0 for the same time.
    for (Case c :
         {Case{std::nullopt, 150.0f, 0.25f}, Case{"PreVictory", 30.0f, 1.0f}, Case{"other", 30.0f, 0.0f}}) {
        SCOPED_TRACE(c.st.value_or("null"));
        Reload();
        // The clip has to be in place before LoadPersenFill, since its length is the divisor.
        sound_->SetMusicClip(sound_->dataSong->songs[0].audio, false);
        sound_->saveTime = c.saveTime;
        screen_->LoadPersenFill(c.st);
        EXPECT_FLOAT_EQ(screen_->fillPersent, c.fill);
        // The field holds the share at once, while the image is compared only after these frames
        // have given its fill time to arrive.
        StepFrames(35);
        EXPECT_NEAR(screen_->imgLoadPersent->fillAmount(), c.fill, 1e-4f);
    }
    // A song without music has no length: nothing completed rather than a share that is not a number.
    Reload();
    sound_->music->SetClip(nullptr);
    sound_->saveTime = 12.0f;
    screen_->LoadPersenFill();
    EXPECT_EQ(screen_->fillPersent, 0.0f);
    EXPECT_TRUE(log().Contains("fillPersent===0"));
}

TEST_F(UIGamePlayControllerTest, ResultsStarsAndStoredRankFollowTheShareCompleted) {
    struct Case {
        float p;
        int rank;
        std::string text;
    };
    const int song = PlayerPrefsController::MusicPlay();
    // The text is rounded but the rank uses the raw share: 0.256 reads 26%, and 0.999 reads 100%
    // yet stays at rank 2. Rank 2 begins at exactly 0.5, rank 3 needs the full 1.0, and even 0
    // earns rank 1.
    for (Case c : {Case{0.0f, 1, "0% COMPLETED"}, Case{0.256f, 1, "26% COMPLETED"},
                   Case{0.49f, 1, "49% COMPLETED"}, Case{0.5f, 2, "50% COMPLETED"},
                   Case{0.999f, 2, "100% COMPLETED"}, Case{1.0f, 3, "100% COMPLETED"}}) {
        SCOPED_TRACE(c.p);
        Reload();
        // A stored rank is only ever raised, so an old one has to go for each case to show the
        // rank it earns itself.
        PlayerPrefs::DeleteKey("rank" + std::to_string(song));
        screen_->fillPersent = c.p;
        screen_->GameOver();
        auto* results = screen_->panelReplay->GetComponent<LoadPersent>();
        EXPECT_EQ(results->txtPersent->text(), c.text);
        EXPECT_EQ(PlayerPrefsController::getRankMusic(song), c.rank);
        // The stars come one by one, a reveal delay apart, the first one delay after the panel opened.
        auto* reveal = results->starEff->GetComponent<starFxController>();
        auto lit = [&] {
            int n = 0;
            for (auto& star : reveal->starFX) n += star->activeSelf() ? 1 : 0;
            return n;
        };
        // Half a delay moves the samples midway between reveals. Stars light at 1, 2 and 3 delays
        // and are counted at 1.5, 2.5, 3.5 and 4.5, so a small timing difference cannot change a
        // count.
        runtime().RunFor(reveal->delay * 0.5);
        EXPECT_EQ(lit(), 0);
        std::vector<int> seen;
        for (int step = 0; step < 4; ++step) {
            runtime().RunFor(reveal->delay);
            seen.push_back(lit());
        }
        std::vector<int> expected;
        // The count climbs by one per delay and stops at the rank: rank 2 gives 1, 2, 2, 2.
        for (int step = 1; step <= 4; ++step) expected.push_back(std::min(step, c.rank));
        EXPECT_EQ(seen, expected);
    }
    // A stored rank of 3 is not lowered by a later result of 1.
    Reload();
    PlayerPrefsController::setRankMusic(song, 3);
    // A share of 0.2 would earn rank 1 by itself.
    screen_->fillPersent = 0.2f;
    screen_->GameOver();
    EXPECT_EQ(PlayerPrefsController::getRankMusic(song), 3);
}

TEST_F(UIGamePlayControllerTest, TheOfferLightsStarsWithItsOwnTopThreshold) {
    struct Case {
        float p;
        int lit;
    };
    auto* offer = screen_->panelContinue->GetComponent<LoadPersent>();
    // Unlike the results panel, the offer lights no star at 0 and already lights the third at
    // 0.99. The pair 0.98 and 0.99 pins that upper threshold.
    for (Case c :
         {Case{0.0f, 0}, Case{0.3f, 1}, Case{0.5f, 2}, Case{0.98f, 2}, Case{0.99f, 3}, Case{0.999f, 3}}) {
        SCOPED_TRACE(c.p);
        // The share must be set before the panel is activated, as activation is the only step here
        // that can make the panel work out its stars.
        screen_->fillPersent = c.p;
        screen_->panelContinue->SetActive(true);
        int lit = 0;
        // A lit star is recognised by its sprite: the image of each child of groupPoint is
        // compared with spStarLoad.
        for (int i = 0; i < offer->groupPoint->transform().childCount(); ++i)
            lit +=
                offer->groupPoint->transform().GetChild(i).gameObject().GetComponent<UI::Image>()->sprite() ==
                        offer->spStarLoad
                    ? 1
                    : 0;
        EXPECT_EQ(lit, c.lit);
        // Closed again so that the next case gets a real activation with its own share.
        screen_->panelContinue->SetActive(false);
    }
}

TEST_F(UIGamePlayControllerTest, SlotsOfferTheFirstLockedSongsOrRandomSongsWithTheirStars) {
    // Four locked of five: the first three locked songs, with the video picture.
    Catalogue({false, true, true, true, true});
    screen_->GameOver();
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Slot(k).idsong, k + 1);
        EXPECT_EQ(Slot(k).txtName->text(), sound_->dataSong->songs[static_cast<std::size_t>(k + 1)].s_Name);
        EXPECT_EQ(ItemSong::ImageOf(Slot(k).btnPlayGame)->sprite(), screen_->spRewarAD);
    }

    // Three locked, three slots: every slot gets a random song with the play picture and its stars.
    Reload();
    Catalogue({false, true, true, true, false});
    // Gives one song a rank above none, so if it is drawn its slot shows two earned stars and one
    // empty.
    PlayerPrefsController::setRankMusic(4, 2);
    // The draws, uniform over the whole catalogue, locked songs included.
    Random::InitState(7);
    // The expected songs come from replaying the generator: the same seed is set again before
    // GameOver, so the screen must make the same three draws in slot order. An extra random draw
    // ahead of them in GameOver would break the match. Repeats are possible, as nothing here
    // excludes a song already drawn.
    std::vector<int> drawn;
    for (int k = 0; k < 3; ++k) drawn.push_back(Random::Range(0, 5));
    Random::InitState(7);
    screen_->GameOver();
    for (int k = 0; k < 3; ++k) {
        ItemSong& slot = Slot(k);
        SCOPED_TRACE(slot.idsong);
        EXPECT_EQ(slot.idsong, drawn[static_cast<std::size_t>(k)]);
        EXPECT_EQ(ItemSong::ImageOf(slot.btnPlayGame)->sprite(), screen_->spPlayGame);
        EXPECT_EQ(slot.txtName->text(),
                  sound_->dataSong->songs[static_cast<std::size_t>(slot.idsong)].s_Name);
        int rank = PlayerPrefsController::getRankMusic(slot.idsong);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(slot.rank[static_cast<std::size_t>(s)]->sprite(),
                      s < rank ? screen_->spRank : screen_->spNoRank);
    }
    // idSongNew is left at the song of the last slot filled.
    EXPECT_EQ(screen_->idSongNew, Slot(2).idsong);
}

TEST_F(UIGamePlayControllerTest, AnUnlockedSlotStartsItsSongAndALockedOneAlsoAsksForAVideo) {
    Catalogue({false, false, true, true, true, true});
    screen_->GameOver();  // slots: songs 2, 3 and 4, locked
    // Changed after GameOver has filled the slots, which shows that the button uses the id the
    // slot holds when tapped.
    Slot(0).idsong = 1;   // an unlocked song in the first slot
    Tap("btnPlayNewSong0");
    EXPECT_EQ(PlayerPrefsController::MusicPlay(), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game Play");
    EXPECT_EQ(network().journal().Count("showRewardedVideo"), 0);
    EXPECT_THAT(ButtonEvents(), ElementsAre("button_click [btnPlayMusicClick_idsong_1=success]"));

    Reload();
    screen_->GameOver();
    Tap("btnPlayNewSong1");  // song 3, locked: started at once, and a video asked for
    EXPECT_EQ(PlayerPrefsController::MusicPlay(), 3);
    EXPECT_EQ(network().journal().Count("showRewardedVideo"), 1);
    // Starting a locked song does not unlock it.
    EXPECT_FALSE(PlayerPrefsController::getTypeMusic(3));
    // The video ends after the screen that asked went with its scene: nothing of the old screen runs.
    Reload();
    // Waits for the ad network's screen to close, so the checks below see the state after the
    // video's outcome has been reported.
    ASSERT_TRUE(RunUntil([&] { return network().screen() == nullptr; }, 20.0));
    EXPECT_EQ(PlayerPrefsController::MusicPlay(), 3);
    EXPECT_FALSE(PlayerPrefsController::getTypeMusic(3));
}

TEST_F(UIGamePlayControllerTest, ASlotWithoutMusicStartsWithoutAVideoAndIgnoresPreviews) {
    Catalogue({false, true, true, true, true});
    // Must come after Catalogue, which would otherwise give the song a clip again. Song 1 is the
    // first locked one and so lands in slot 0.
    sound_->dataSong->songs[1].audio = nullptr;
    screen_->GameOver();
    // Silence first, so that isPlaying afterwards tells whether a preview started.
    sound_->StopMusic();
    Tap("btnViewNewSong0");
    EXPECT_FALSE(sound_->music->isPlaying());
    Tap("btnViewNewSong1");
    EXPECT_TRUE(sound_->music->isPlaying());
    // Slot 1 holds song 2, the second locked song.
    EXPECT_EQ(sound_->idOldPlaying, 2);
    EXPECT_EQ(screen_->itemOldAutoround.get(), screen_->itemSongNew[1].get());
    auto* disc = Slot(1).btnPlayMusic->GetComponent<AutoRound>();
    EXPECT_TRUE(disc->isRound);
    // The disc turns over time, so its angle is read only after some frames.
    StepFrames(10);
    EXPECT_NE(Slot(1).btnPlayMusic->transform().localEulerAngles().z, 0.0f);
    // Another slot's preview stops this disc and sets it straight.
    Tap("btnViewNewSong2");
    EXPECT_FALSE(disc->isRound);
    EXPECT_EQ(Slot(1).btnPlayMusic->transform().localEulerAngles(), Vector3(0.0f));
    EXPECT_TRUE(Slot(2).btnPlayMusic->GetComponent<AutoRound>()->isRound);
    Tap("btnPlayNewSong0");
    EXPECT_EQ(PlayerPrefsController::MusicPlay(), 1);
    // Song 1 is locked, yet no video is asked for because it has no clip.
    EXPECT_EQ(network().journal().Count("showRewardedVideo"), 0);
    EXPECT_TRUE(log().Contains("btnPlayNewSongClick =>1 idSong:False"));
}

TEST_F(UIGamePlayControllerTest, ControlsPressedInOneFrameLoadOneSceneTheFirstOnesChoice) {
    struct Case {
        std::vector<std::string> buttons;
        std::string scene;
        // -1 stands for whatever song slot 2 drew, which is known only once GameOver has run.
        int musicPlay;
        // The text ending in idsong_ is a prefix; the loop adds the drawn song's number.
        std::string event;
    };
    // With nothing locked, the slots are filled by random draws.
    Catalogue({false, false, false, false});
    const Case cases[] = {
        {{"btnReplay", "btnHome"}, "Game Play", 0, "btnReplay"},
        {{"btnHome", "btnPlayNewSong0", "btnReplay"}, "ListSong", 0, "back scenes home"},
        {{"btnPlayNewSong2", "btnHome"}, "Game Play", -1, "btnPlayMusicClick_idsong_"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons[0]);
        Reload();
        // An earlier case may have left another song selected; starting from 0 makes the expected
        // value the same for the first two cases.
        PlayerPrefsController::SetMusicPlay(0);
        screen_->GameOver();
        // Read before the clicks, because the slot belongs to a scene that the first button
        // replaces.
        int slotSong = Slot(2).idsong;
        EngineAnalytics::EngineAnalyticsSubstitute::Current().journal.Clear();
        int listLoads = listLoads_;
        // No frame is stepped between the clicks, so they all arrive before the scene change takes
        // effect.
        for (const std::string& button : c.buttons)
            UI::EventSystem::current().Click(*GameObject::Find(button));
        StepFrames(1);
        EXPECT_EQ(SceneManager::GetActiveScene().name, c.scene);
        // Comparing the counter with its earlier value shows that the list was loaded once, or not
        // at all when Game Play won.
        EXPECT_EQ(listLoads_ - listLoads, c.scene == "ListSong" ? 1 : 0);
        EXPECT_EQ(PlayerPrefsController::MusicPlay(), c.musicPlay < 0 ? slotSong : c.musicPlay);
        std::string event =
            c.event == "btnPlayMusicClick_idsong_" ? c.event + std::to_string(slotSong) : c.event;
        // Exactly one event is allowed, so the buttons pressed later must not report theirs
        // either.
        EXPECT_THAT(ButtonEvents(), ElementsAre("button_click [" + event + "=success]"));
    }
}

TEST_F(UIGamePlayControllerTest, ShareSendsItsEventAndChangesNothing) {
    screen_->GameOver();
    Tap("btnShare");
    EXPECT_THAT(ButtonEvents(), ElementsAre("button_click [button share=success]"));
    EXPECT_TRUE(Visible(screen_->panelReplay));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Game Play");
}

TEST_F(UIGamePlayControllerTest, APressedButtonShrinksAndGrowsBackUnlessMirrored) {
    struct Case {
        Vector3 scale;
        Vector3 pressed;
        Vector3 released;
    };
    screen_->GameOver();
    GameObject& button = *GameObject::Find("btnShare");
    auto& input = runtime().System<InputSystem>();
    // A plain button goes to 0.85 in x and y and back to 1, and its z becomes 0 and stays there. A
    // negative x marks a mirrored button, whose scale is left alone.
    for (Case c : {Case{Vector3(1.0f), {0.85f, 0.85f, 0.0f}, {1.0f, 1.0f, 0.0f}},
                   Case{{-1.0f, 1.0f, 1.0f}, {-1.0f, 1.0f, 1.0f}, {-1.0f, 1.0f, 1.0f}}}) {
        SCOPED_TRACE(c.scale.x);
        button.transform().SetLocalScale(c.scale);
        auto corners = button.GetComponent<UI::RectTransform>()->GetWorldCorners();
        // Corners 0 and 2 are opposite each other, so their average is the centre, for a mirrored
        // button as well.
        Vector3 middle = (corners[0] + corners[2]) * 0.5f;
        input.PressPointer({middle.x, middle.y});
        // Gives the scaling time to finish; the comparison is with the end value.
        StepFrames(8);
        EXPECT_EQ(button.transform().localScale(), c.pressed);
        input.ReleasePointer();
        StepFrames(8);
        EXPECT_EQ(button.transform().localScale(), c.released);
    }
}

}  // namespace
