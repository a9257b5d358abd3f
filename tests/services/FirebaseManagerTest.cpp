/*
 * Runs the Firebase manager against a scripted substitute, from the dependency check through the
 * remote config fetch to analytics and push messages. A test configures the substitute, calls
 * Start to build the manager and listen to its two events, then steps frames until the awaited
 * event or log line appears. Configuration has to come before Start, because the check and the
 * fetch begin by themselves.
 */
#include <gmock/gmock.h>

#include <atomic>

#include "services/ServicesTest.h"
#include "utils/DoOnMainThread.h"

using Firebase::FirebaseSubstitute;
using ::testing::ElementsAre;

namespace {

class FirebaseManagerTest : public Testing::ServicesTest {
protected:
    // A lone manager, as start-up would find it, with its two events recorded as they arrive.
    FirebaseManager& Start(bool modules) {
        Build({.settings = Testing::kSettings, .firebaseModules = modules, .withConsole = false});
        // The events are static members, not part of one manager. Listening begins after Build but
        // before a test steps further frames, in time for the results.
        FirebaseManager::onCheckFirebaseDependencyFinish.AddListener([this](bool r) {
            dependencyEvents_.push_back(r);
            // Once false it stays false, so a single callback on another thread fails the check
            // however many follow on the main one.
            onMainThread_ = onMainThread_ && runtime().IsMainThread();
        });
        FirebaseManager::onRemoteConfigFetchComplete.AddListener([this](bool r) {
            fetchEvents_.push_back(r);
            onMainThread_ = onMainThread_ && runtime().IsMainThread();
        });
        return *firebase_;
    }

    std::vector<bool> dependencyEvents_;
    std::vector<bool> fetchEvents_;
    bool onMainThread_ = true;
};

TEST_F(FirebaseManagerTest, WithEveryModuleOffTheCheckStillRaisesItsEventAndNoFetchStarts) {
    Start(false);
    ASSERT_TRUE(StepUntil([&] { return !dependencyEvents_.empty(); }));
    // A few more frames, so that a fetch started late would still be counted below.
    StepFrames(5);
    EXPECT_THAT(dependencyEvents_, ElementsAre(true));
    EXPECT_TRUE(onMainThread_);
    EXPECT_EQ(firebaseSdk().journal.Count("RemoteConfig.FetchAsync"), 0);
    EXPECT_EQ(firebaseSdk().journal.Count("RemoteConfig.SetDefaultsAsync"), 1);  // start-up's defaults
    EXPECT_FALSE(firebase_->IsFirebaseAnalyticInitSuccess());
}

TEST_F(FirebaseManagerTest, UnavailableDependenciesEnableNothingAndRaiseNothing) {
    firebaseSdk().Configure(
        [](auto& s) { s.dependencyStatus = Firebase::DependencyStatus::UnavailableMissing; });
    Start(true);
    ASSERT_TRUE(StepUntil(
        [&] { return log().Contains("Could not resolve all Firebase dependencies: UnavailableMissing"); }));
    // Waiting for an event that must not come would never end, so the test waits for the log line
    // and then gives stray events ten frames to appear.
    StepFrames(10);
    EXPECT_TRUE(dependencyEvents_.empty());
    EXPECT_TRUE(fetchEvents_.empty());
    EXPECT_EQ(firebase_->dependencyStatus, Firebase::DependencyStatus::UnavailableMissing);
    EXPECT_THAT(firebaseSdk().journal.Calls("Analytics"), ::testing::IsEmpty());
}

TEST_F(FirebaseManagerTest, EachFetchOutcomeGivesItsLinesAndItsEventOnTheMainThread) {
    using Outcome = FirebaseSubstitute::FetchOutcome;
    struct Case {
        Outcome outcome;
        std::vector<std::string> lines;
        bool event;
    };
    // The event is true whenever the fetch task completed, even when it was throttled, failed or
    // is still pending; only a cancelled or faulted task gives false. True therefore does not mean
    // that new values are in use.
    std::vector<Case> cases{
        {Outcome::Canceled, {"RemoteConfig Fetch canceled.", "Firebase RemoteConfig Fetch Error"}, false},
        {Outcome::Faulted,
         {"RemoteConfig Fetch encountered an error.", "Firebase RemoteConfig Fetch Error"},
         false},
        {Outcome::Throttled,
         {"Fetch completed successfully!", "RemoteConfig Fetch throttled until 2026-12-23 19:00:00"},
         true},
        {Outcome::Failed,
         {"Fetch completed successfully!", "RemoteConfig Fetch failed for unknown reason"},
         true},
        {Outcome::Pending,
         {"Fetch completed successfully!", "RemoteConfig Latest Fetch call still pending."},
         true},
        {Outcome::FromSource,
         {"RemoteConfig Remote data loaded and ready (last fetch time 2026-12-23 18:00:00)."},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        RestartRuntime(DefaultOptions());
        log().Clear();
        dependencyEvents_.clear();
        // Left over from the previous case, an event would end the wait below at once.
        fetchEvents_.clear();
        WriteRemoteConfig(R"({"zel_test_value": "remote"})");
        // A fixed clock makes the times in the log lines exact: the fetch is at 18:00 and the
        // throttling ends an hour later, at 19:00.
        firebaseSdk().Configure([&](auto& s) {
            s.fetchOutcome = c.outcome;
            s.now = [] {
                return std::chrono::sys_days(std::chrono::December / 23 / 2026) + std::chrono::hours(18);
            };
        });
        Start(true);
        ASSERT_TRUE(StepUntil([&] { return !fetchEvents_.empty(); }));
        EXPECT_THAT(fetchEvents_, ElementsAre(c.event));
        EXPECT_TRUE(onMainThread_);
        for (const auto& line : c.lines) EXPECT_EQ(log().Count(line), 1) << line;
        // The remote file holds a value in every case, but only a fetch from the source puts it to
        // use; the others keep reading the default.
        bool activated = c.outcome == Outcome::FromSource;
        EXPECT_EQ(firebase_->GetStringValueRemoteConfig("zel_test_value"),
                  activated ? "remote" : "default value");
    }
}

TEST_F(FirebaseManagerTest, RemoteValuesReadInTheirTypesFallBackToDefaultsAndListTheirKeys) {
    // The number is 2 * 4294967296 + 1, so keeping its low 32 bits leaves 1.
    WriteRemoteConfig(R"({"default_max_games_between_interstitial_ads": 8589934593, "flag": "yes"})");
    Start(true);
    ASSERT_TRUE(StepUntil([&] { return !fetchEvents_.empty(); }));
    EXPECT_EQ(firebase_->GetIntValueRemoteConfig("default_max_games_between_interstitial_ads"),
              1);  // cut to 32 bits
    // This key is not in the remote file, so 2.0 is its default.
    EXPECT_FLOAT_EQ(firebase_->GetFloatValueRemoteConfig("delay_in_seconds_between_interstitial_ads"), 2.0f);
    EXPECT_TRUE(firebase_->GetBoolValueRemoteConfig("flag"));
    // A key that has neither a remote value nor a default reads as an empty text and raises no
    // error.
    EXPECT_EQ(firebase_->GetStringValueRemoteConfig("unknown"), "");
    log().Clear();
    firebase_->DisplayAllKeys();
    EXPECT_EQ(log().Count("Firebase Remotes Key:"), 5);
    EXPECT_EQ(log().Count("Firebase Remotes Key:flag"), 1);
}

TEST_F(FirebaseManagerTest, EventsReachAnalyticsWithFirebaseNamesAndConvertedValues) {
    Start(true);
    ASSERT_TRUE(StepUntil([&] { return firebase_->IsFirebaseAnalyticInitSuccess(); }));
    // Spaces and hyphens become underscores, in parameter names as well as event names. Values of
    // different types arrive side by side, and a bool is written as "True".
    Sdk::AnalyticEventData data{{"unlock type", "Ad"},
                                {"level", std::int32_t{12}},
                                {"score", std::int64_t{12}},
                                {"ratio", 0.5f},
                                {"win", true}};
    firebase_->LogEvent("song end", &data);
    Sdk::AnalyticEventData none;
    firebase_->LogEvent("video-ads", &none);
    // A null pointer is accepted and gives the same result as an empty set: an event without
    // parameters.
    firebase_->LogEvent("no map", nullptr);
    EXPECT_THAT(
        firebaseSdk().journal.Calls("Analytics.LogEvent"),
        ElementsAre("Analytics.LogEvent song_end [unlock_type=Ad, level=12, score=12, ratio=0.5, win=True]",
                    "Analytics.LogEvent video_ads", "Analytics.LogEvent no_map"));

    // From here on the substitute throws on each event; the manager has to catch that and log it,
    // or the exception would end the test.
    firebaseSdk().Configure([](auto& s) { s.analyticsThrows = true; });
    firebase_->LogEvent("song_end", &data);
    EXPECT_EQ(log().Count("Firebase LogEvent Exception:Analytics is not available", Engine::LogType::Error),
              1);
}

TEST_F(FirebaseManagerTest, PushMessagesAndTheTokenAreLoggedWithoutTheToken) {
    Start(true);
    ASSERT_TRUE(StepUntil([&] { return log().Contains("Firebase Received Registration Token: "); }));
    std::string token = firebaseSdk().registrationToken();
    // The line announcing the token is expected, the token's own text is not.
    EXPECT_FALSE(log().Contains(token));
    EXPECT_EQ(firebaseSdk().journal.Count("Messaging.SubscribeAsync TestTopic"), 1);

    log().Clear();
    Firebase::Messaging::FirebaseMessage message;
    message.Notification = Firebase::Messaging::FirebaseNotification{"New song", "Try it"};
    message.Data = {{"song", "3"}};
    firebaseSdk().DeliverMessage(message);
    EXPECT_THAT(Lines(), ElementsAre("title: New song", "body: Try it", "data:", "  song: 3"));

    // Disabled, the manager hears nothing more.
    firebase_->gameObject().SetActive(false);
    log().Clear();
    firebaseSdk().DeliverMessage(message);
    EXPECT_FALSE(log().Contains("title: "));
}

TEST_F(FirebaseManagerTest, AFetchThatEndsAfterTheManagerIsGoneIsDropped) {
    // Keeps the fetch open until ReleaseFetch, so the manager can be destroyed while it is still
    // under way.
    firebaseSdk().Configure([](auto& s) { s.holdFetch = true; });
    Start(true);
    ASSERT_TRUE(StepUntil([&] { return firebaseSdk().journal.Count("RemoteConfig.FetchAsync") == 1; }));
    // Destroyed at once and not at the end of the frame; firebase_ must not be used after this
    // line.
    Engine::DestroyImmediate(firebase_->gameObject());
    ASSERT_TRUE(firebaseSdk().ReleaseFetch());
    // Gives the late result time to reach the main thread, where it must raise no event and log no
    // error.
    StepFrames(30);
    EXPECT_TRUE(fetchEvents_.empty());
    EXPECT_FALSE(log().Contains("RemoteConfig Fetch encountered an error."));
}

}  // namespace
