/*
 * Checks how the tracker keeps player counters and times in PlayerPrefs and mirrors properties to
 * Firebase Analytics. SetUp brings Firebase up first and then empties its journal, so each test
 * sees just the calls it causes. Times are driven by moving the manual clock and by pause, resume
 * and quit notices, not by waiting.
 */
#include <gmock/gmock.h>

#include "services/ServicesTest.h"

using ::testing::ElementsAre;

namespace {

class UserPropertiesTrackerTest : public Testing::ServicesTest {
protected:
    void SetUp() override {
        Build({.settings = Testing::kSettings, .withConsole = false});
        // Analytics must be ready before a test sets properties, because the tests expect the
        // mirrored calls in the journal at once.
        ASSERT_TRUE(StepUntil([&] { return firebase_->IsFirebaseAnalyticInitSuccess(); }));
        ASSERT_TRUE(SettleFirebase());
        firebaseSdk().journal.Clear();
    }
    // Moves real time without running a frame, so the expected totals can be worked out exactly.
    void AdvanceRealTime(double seconds) { runtime().manualClock()->Advance(seconds); }
};

TEST_F(UserPropertiesTrackerTest, CountersAreStoredAndMirroredAcrossRuns) {
    tracker_->AddInterstitialShowCount();
    tracker_->AddInterstitialShowCount();
    tracker_->AddSessionCount();
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("fullads_show"), 2);
    EXPECT_THAT(
        firebaseSdk().journal.Calls("Analytics.SetUserProperty"),
        ElementsAre("Analytics.SetUserProperty fullads_show=1", "Analytics.SetUserProperty fullads_show=2",
                    "Analytics.SetUserProperty session=1"));
    EXPECT_EQ(log().Count("UserPropertiesTracker [fullads_show] : 2"), 1);

    // The new runtime keeps the persistent folder. The stored 2 therefore becomes 3; a counter
    // that lived only in memory would give 1.
    RestartRuntime(DefaultOptions());
    Build({.settings = Testing::kSettings, .withConsole = false});
    runtime().Step();
    tracker_->AddInterstitialShowCount();
    EXPECT_EQ(tracker_->GetCachedInt("fullads_show"), 3);
}

TEST_F(UserPropertiesTrackerTest, PropertiesOfTrackedKeysOnly) {
    EXPECT_TRUE(tracker_->SetProperty("ab", "B"));
    // A key that is not tracked is refused with false and one error line, and it is absent from
    // the mirrored calls compared below.
    EXPECT_FALSE(tracker_->SetProperty("never_registered", 1));
    EXPECT_EQ(
        log().Count("Services you are not init for this key, and it not be tracked!", Engine::LogType::Error),
        1);
    tracker_->SetLevel(7);
    tracker_->AddSessionDuration(30);
    tracker_->AddSessionDuration(40);  // replaced, not added up
    EXPECT_THAT(firebaseSdk().journal.Calls("Analytics.SetUserProperty"),
                ElementsAre("Analytics.SetUserProperty ab=B", "Analytics.SetUserProperty lvl=7",
                            "Analytics.SetUserProperty session_duration=30",
                            "Analytics.SetUserProperty session_duration=40"));
}

// The tracker is made with the start scene, at launch (real time 0 of the runtime).
TEST_F(UserPropertiesTrackerTest, PausesAddTheTimeSinceLaunchThenSinceThePreviousResume) {
    AdvanceRealTime(5.0);
    // Read from the runtime instead of assumed to be 5.0, because the frames stepped in SetUp have
    // already used some time since launch.
    float launchToPause = static_cast<float>(runtime().realtimeSinceStartup());
    runtime().SetApplicationPaused(true);
    EXPECT_NEAR(Engine::PlayerPrefs::GetFloat("total_time"), launchToPause, 1e-3);
    AdvanceRealTime(100.0);  // paused time does not count
    runtime().SetApplicationPaused(false);
    AdvanceRealTime(12.5);
    runtime().SetApplicationPaused(true);
    // The second stretch counts from the resume, so it adds 12.5 s and the 100 s spent paused stay
    // out.
    EXPECT_NEAR(Engine::PlayerPrefs::GetFloat("total_time"), launchToPause + 12.5f, 1e-3);
    runtime().SetApplicationPaused(false);
    AdvanceRealTime(2.0);
    runtime().NotifyQuit();
    // Quitting closes the last stretch as a pause does: 12.5 + 2 = 14.5 s on top of the first.
    EXPECT_NEAR(Engine::PlayerPrefs::GetFloat("total_time"), launchToPause + 14.5f, 1e-3);
}

TEST_F(UserPropertiesTrackerTest, ASessionWithoutAPauseCountsFromLaunchToQuit) {
    AdvanceRealTime(205.0);
    float session = static_cast<float>(runtime().realtimeSinceStartup());
    runtime().NotifyQuit();
    EXPECT_NEAR(Engine::PlayerPrefs::GetFloat("total_time"), session, 1e-3);
    // More than the 205 s added by hand, since SetUp's frames count as part of the session too.
    EXPECT_GT(session, 205.0f);
}

TEST_F(UserPropertiesTrackerTest, PlayTimeOfASongIsAddedAtItsEnd) {
    tracker_->AddSongStart();
    tracker_->AddPlayTimePass(20.0f);
    tracker_->AddPlayTimePass(10.5f);
    // The 30.5 s passed so far are held back until the song ends. The second song then adds 1 s,
    // which makes the 31.5 below.
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("play_time"), 0.0f);
    tracker_->AddSongEnd();
    tracker_->AddSongStart();
    tracker_->AddPlayTimePass(1.0f);
    tracker_->AddSongEnd();
    EXPECT_FLOAT_EQ(Engine::PlayerPrefs::GetFloat("play_time"), 31.5f);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("song_end"), 2);
}

}  // namespace
