#include <gmock/gmock.h>

#include "PlayScreenFixture.h"
#include "engine/Engine.h"
#include "gameplay/catalogue/PlayerPrefsController.h"
#include "sdk/ironsource/IronSourceAdUnits.h"

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Whole rounds on the authored play scene, driven through the pointer as a player would.
class PlayScreenRoundTest : public Testing::PlayScreenFixture {};

TEST_F(PlayScreenRoundTest, AFallIsContinuedOnceByAVideoAndTheSecondFallEndsInResults) {
    const int song = PlayerPrefsController::MusicPlay();
    const std::string name = sound_->dataSong->songs[static_cast<std::size_t>(song)].s_Name;
    ASSERT_TRUE(Visible(screen_->_startPanel));
    Tap("PanelStart");
    EXPECT_FALSE(Visible(screen_->_startPanel));
    EXPECT_TRUE(sound_->music->isPlaying());
    EXPECT_THAT(Events("tutorial_finish"), ElementsAre("tutorial_finish [start music=success]"));

    // The player lands twice in the centre lane, then steers away from the next mole.
    ASSERT_TRUE(AimAt(2));
    EXPECT_EQ(screen_->score, 4);
    EXPECT_EQ(screen_->TextScore->text(), "4");
    SteerAway();
    ASSERT_TRUE(RunUntil([&] { return !ball_->_isAlive; }, 5.0));
    EXPECT_TRUE(screen_->continueOffered());
    EXPECT_GT(screen_->fillPersent, 0.0f);

    // The offer comes 4 s after the fall; "no thanks" 3 s after that.
    StepFrames(60 * 4 - 10);
    EXPECT_FALSE(Visible(screen_->panelContinue));
    ASSERT_TRUE(RunUntil([&] { return Visible(screen_->panelContinue); }, 1.0));
    EXPECT_FALSE(Visible(screen_->btnNothank));
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Tap("btnContinue");
    EXPECT_EQ(network().journal().Count("showRewardedVideo"), 1);
    EXPECT_THAT(Events("button_click"), ElementsAre("button_click [btnContinue=success]"));

    // The video plays to its end (longer than the offer): no results meanwhile, then the resume panel.
    ASSERT_TRUE(RunUntil([&] { return Visible(screen_->_continuePanel); }, 30.0));
    EXPECT_FALSE(screen_->resultsShown());
    EXPECT_FALSE(Visible(screen_->panelContinue));
    EXPECT_FLOAT_EQ(sound_->music->time(), sound_->saveTime);
    ASSERT_TRUE(RunUntil([&] { return network().screen() == nullptr; }, 5.0));  // the ad closes
    Tap("PanelResume");
    EXPECT_FALSE(Visible(screen_->_continuePanel));
    EXPECT_TRUE(ball_->_isAlive);
    EXPECT_TRUE(sound_->music->isPlaying());

    // The replayed hop misses again (the ball is still off the lane): no second offer, results 3 s on.
    ASSERT_TRUE(RunUntil([&] { return !ball_->_isAlive; }, 5.0));
    StepFrames(60 * 3 - 10);
    EXPECT_FALSE(screen_->resultsShown());
    ASSERT_TRUE(RunToResults(1.0));
    EXPECT_FALSE(Visible(screen_->panelContinue));
    EXPECT_TRUE(Visible(screen_->panelReplay));
    EXPECT_EQ(screen_->txtNameSong->text(), name);
    EXPECT_EQ(screen_->txtScore->text(), "4");
    EXPECT_FALSE(sound_->music->isPlaying());
    EXPECT_EQ(sound_->music->time(), 0.0f);
    EXPECT_EQ(PlayerPrefsController::getHigScoreMusic(song), 4);
    EXPECT_EQ(PlayerPrefsController::getRankMusic(song), 1);  // a fall earns one star

    EXPECT_THAT(Events("song_end"),
                ElementsAre("song_end [name=" + name + ", level=" + std::to_string(song) +
                            ", unlock=Default, progress=%, score=4, currency=4, challenge=null, "
                            "obstacle=platfrom_name]"));
    // The round asked for an interstitial; the pacing holds it back: a score of 4 is the run's first
    // early death.
    EXPECT_EQ(network().journal().Count("showInterstitial"), 0);
    EXPECT_EQ(log().Count("ShowInterstitial"), 0);
}

TEST_F(PlayScreenRoundTest, AWinShowsTheWholeSongAndAllStarsFiveSecondsOnAndAsksForAnInterstitial) {
    TestMode();
    Tap("PanelStart");
    const int song = PlayerPrefsController::MusicPlay();
    ASSERT_TRUE(RunUntil([&] { return screen_->fillPersent == 1.0f; }, map_->_listTime.back() + 5.0));
    EXPECT_FALSE(screen_->resultsShown());
    // Two points a landing, five a star or diamond picked up on the way.
    const int score = screen_->score;
    EXPECT_GE(score, 2 * map_->countPlatform);
    EXPECT_EQ((score - 2 * map_->countPlatform) % 5, 0);
    StepFrames(60 * 5 - 10);
    EXPECT_FALSE(screen_->resultsShown());
    ASSERT_TRUE(RunToResults(1.0));
    EXPECT_FLOAT_EQ(screen_->imgLoadPersent->fillAmount(), 1.0f);
    EXPECT_EQ(PlayerPrefsController::getRankMusic(song), 3);
    EXPECT_EQ(PlayerPrefsController::getHigScoreMusic(song), score);
    EXPECT_EQ(Count("song_end"), 1);
    EXPECT_THAT(Events("song_end")[0], HasSubstr("score=" + std::to_string(score)));
    // A round with more than five points passes every gate of the pacing.
    EXPECT_EQ(log().Count("ShowInterstitial " + std::to_string(score)), 1);
    EXPECT_EQ(network().journal().Count("showInterstitial"), 1);
    EXPECT_EQ(Count("fullads_enter"), 1);
}

TEST_F(PlayScreenRoundTest, NoThanksShowsTheResultsOnceAndTheOfferRoutineDoesNotShowThemAgain) {
    Tap("PanelStart");
    SteerAway();
    ASSERT_TRUE(RunUntil([&] { return Visible(screen_->btnNothank); }, 15.0));
    Tap("btnNothank");
    EXPECT_TRUE(screen_->resultsShown());
    EXPECT_THAT(Events("button_click"), ElementsAre("button_click [btnNothanks=success]"));
    StepFrames(60 * 4);
    EXPECT_EQ(Count("song_end"), 1);
    EXPECT_EQ(log().Count("GameOver") - log().Count("PreGameOver()"), 1);
    EXPECT_TRUE(Visible(screen_->panelReplay));
}

// A continue video that fails, or never comes, leaves no dead end: the results come at the latest the
// offer's own time after the tap, and nothing the network does later continues the round. A video the
// player skips fails while the offer is still live: the offer stays usable until its own end.
TEST_F(PlayScreenRoundTest, AContinueVideoThatFailsOrNeverComesEndsInResultsWithinTheOffersTime) {
    struct Case {
        const char* name;
        IronSourceMode mode;
        std::vector<IronSourceOutcome> rewardedShows;
        bool failsWhileOfferIsLive;
    };
    const Case cases[] = {
        {"no fill", IronSourceMode::NoFill, {}, false},
        {"every show fails", IronSourceMode::Fail, {}, false},
        {"silent network", IronSourceMode::Silent, {}, false},
        {"video skipped", IronSourceMode::Fill, {IronSourceOutcome::Fill().Skip(0.5)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartRuntime(DefaultOptions());
        SetUp();
        network().SetMode(c.mode);
        network().ScriptShows(IronSourceAdUnits::REWARDED_VIDEO, c.rewardedShows);
        Tap("PanelStart");
        SteerAway();
        ASSERT_TRUE(RunUntil([&] { return Visible(screen_->panelContinue); }, 10.0));
        double tapped = Time::time();
        Tap("btnContinue");
        if (c.failsWhileOfferIsLive) {
            ASSERT_TRUE(RunUntil([&] { return !screen_->viewVideoContineu; }, 4.0));
            EXPECT_TRUE(Visible(screen_->panelContinue));
            EXPECT_FALSE(screen_->resultsShown());
        }
        ASSERT_TRUE(RunToResults(UIGamePlayController::kOfferSeconds + 0.2));
        EXPECT_LE(Time::time() - tapped, UIGamePlayController::kOfferSeconds + 0.2);
        StepFrames(60 * 25);  // the coordinator's own time-outs and fallback run out
        EXPECT_FALSE(Visible(screen_->_continuePanel));
        EXPECT_EQ(Count("song_end"), 1);
    }
}

TEST_F(PlayScreenRoundTest, TheContinueOfferIsMadeOncePerRound) {
    Tap("PanelStart");
    SteerAway();
    ASSERT_TRUE(RunUntil([&] { return screen_->continueOffered(); }, 5.0));
    // A second fall reported to the screen in the same round makes no second offer.
    screen_->PreGameOver();
    ASSERT_TRUE(RunToResults(15.0));
    EXPECT_EQ(log().Count("PreGameOver()"), 1);
    StepFrames(60 * 10);
    EXPECT_EQ(Count("song_end"), 1);
    // The next round offers its own continue.
    Tap("btnReplay");
    Reload();
    EXPECT_FALSE(screen_->continueOffered());
    EXPECT_EQ(screen_->score, 0);
}

// The pause button opens the pause menu; its RESUME goes on where the round paused.
TEST_F(PlayScreenRoundTest, PauseAndResumeGoOnWithTheMusicWhereItPaused) {
    Tap("PanelStart");
    ASSERT_TRUE(AimAt(1));
    Tap("btnPause");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(sound_->music->isPlaying());
    float paused = sound_->music->time();
    float z = movement_->transform().position().z;
    StepFrames(60);
    EXPECT_EQ(movement_->transform().position().z, z);
    Tap("btnResume");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(sound_->music->isPlaying());
    EXPECT_NEAR(sound_->music->time(), paused, 0.05f);
}

}  // namespace
