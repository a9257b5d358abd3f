#include <gmock/gmock.h>

#include "services/Development.h"
#include "services/ServicesTest.h"
#include "utils/DoOnMainThread.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class GameInitialManagerTest : public Testing::ServicesTest {
protected:
    void SetUp() override {
        // The hook belongs to the class, not to an object, so each SetUp points it at the current
        // fixture. That also replaces the nullptr one of the tests leaves in it.
        GameInitialManager::startAdCoordinator = [this](const std::string& key,
                                                        UserPropertiesTracker* tracker) {
            adStarts_.push_back(key);
            adTracker_ = tracker;
            adStartTime_ = runtime().gameTime();
        };
    }

    std::vector<std::string> adStarts_;
    UserPropertiesTracker* adTracker_ = nullptr;
    // No real start can happen at -1, so a coordinator that never ran fails the check for 0.1 s.
    double adStartTime_ = -1.0;
};

TEST_F(GameInitialManagerTest, StartsEveryServiceInOrderAndLogsTheFetchedValues) {
    WriteRemoteConfig(R"({"zel_test_value": "from file", "default_max_games_between_interstitial_ads": 3})");
    Build({.settings = Testing::kSettings});
    ASSERT_TRUE(StepFinely([&] { return log().Contains("Get Remote Config ==>"); }));
    // The fetch may end before 0.1 s, when the timed services have not run yet. Stepping on past
    // 0.12 s makes sure they have.
    ASSERT_TRUE(StepFinely([&] { return runtime().gameTime() > 0.12; }));

    // The file supplies the first two values, "from file" and 3; the other two are not in it.
    EXPECT_EQ(log().Count("Get Remote Config ==>from file,3,2,not setup variable"), 1);
    EXPECT_THAT(adStarts_, ElementsAre("iron-KEY-1111"));
    EXPECT_EQ(adTracker_, tracker_);
    // Frames last 1 ms here, so the tolerance allows the start to land about two frames off.
    EXPECT_NEAR(adStartTime_, 0.1, 0.002);
    // ElementsAre demands exactly these calls in this order. The journal masks the key as ***, so
    // its real value is compared through devKey below.
    EXPECT_THAT(appsFlyerSdk().journal.calls(),
                ElementsAre("setAppsFlyerKey ***", "setAppID com.quorvale.molehop", "init ***",
                            "getConversionData StartUp", "trackAppLaunch",
                            "trackRichEvent af_open_session [af_count=1]"));
    EXPECT_EQ(appsFlyerSdk().devKey, "af-KEY-2222");
    EXPECT_TRUE(analytics_->IsInitAppFlyerSuccess());

    // The Part's order: Firebase first, the defaults once its check passed, then the timed services.
    std::vector<std::string> order{
        "Quorvale InitializeFirebase", "GameInitialManager->SetDefaultValueForRemoteConfig",
        "GameInitialManager->GameInitialManager:InitialService",
        "Appsflyer Init:", "GameInitialManager->Finish Initilal all third party services"};
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LT(LineOf(order[i - 1]), LineOf(order[i])) << order[i];
    // LineOf gives -1 for a missing line. A later one missing already fails the loop, but a
    // missing first one would pass as smaller than its successor, so it is checked on its own.
    EXPECT_GE(LineOf("Quorvale InitializeFirebase"), 0);
    EXPECT_FALSE(start_->errorConfig);
    EXPECT_EQ(start_->InitSettingData()->appsflyer_dev_key, "af-KEY-2222");
}

// Holds up the dependency check's worker right after it started the fetch, so that a fetch answered on
// a thread of its own would end first.
class SlowAfterFetchStarts : public Engine::LogSink {
public:
    void Write(Engine::LogType, std::string_view message) override {
        // The sleep happens inside the log call, so it holds the very thread that writes this
        // line. It is wall time, which the manual clock does not affect.
        if (message.find("RemoteConfig configured and ready!") != std::string_view::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
};

TEST_F(GameInitialManagerTest, TheDefaultsAreSetBeforeTheFetchedValuesAreRead) {
    WriteRemoteConfig(R"({"zel_test_value": "from file"})");
    auto slow = std::make_shared<SlowAfterFetchStarts>();
    Engine::Debug::AddSink(slow);
    Build({.settings = Testing::kSettings});
    bool read = StepFinely([&] { return log().Contains("Get Remote Config ==>"); });
    // Removed before the assertion, since a failed ASSERT leaves the test at once and the sink
    // would stay registered.
    Engine::Debug::RemoveSink(slow);
    ASSERT_TRUE(read);
    EXPECT_LT(LineOf("GameInitialManager->SetDefaultValueForRemoteConfig"),
              LineOf("GameInitialManager->OnRemoteConfigFetchComplete:True"));
    // The file names only zel_test_value, so the second value is 1 instead of the first test's 3:
    // the defaults were in place when the values were read.
    EXPECT_EQ(log().Count("Get Remote Config ==>from file,1,2,not setup variable"), 1);
}

TEST_F(GameInitialManagerTest, UnreadableSettingsStartFirebaseOnlyAndSayWhyAfterATenthOfASecond) {
    struct Case {
        std::string name;
        std::optional<std::string> settings;
        bool exceptionLine;
    };
    // Text that is missing, blank or a JSON null counts as no settings and logs only the warning.
    // Text that cannot be parsed or has the wrong shape logs an exception line as well.
    for (const auto& c :
         {Case{"not assigned", std::nullopt, false}, Case{"empty", "", false}, Case{"blank", " \n ", false},
          Case{"null", "null", false}, Case{"malformed", "{\"enable_gm_tool\": tr", true},
          Case{"wrong type", R"({"ironsrc_android_key": 12345})", true},
          Case{"not an object", "[true]", true}}) {
        SCOPED_TRACE(c.name);
        // All cases run inside one test, so what the framework does between tests is done by hand:
        // a fresh runtime, an empty record of ad starts, the hook set again and a cleared log. The
        // counts of 1 below then belong to this case alone.
        RestartRuntime(DefaultOptions());
        adStarts_.clear();
        SetUp();
        log().Clear();
        Build({.settings = c.settings});
        // Five frames of 0.01 s reach 0.05 s, before the warning is due; the ten that follow reach
        // 0.15 s, after it.
        StepFrames(5, 0.01);
        EXPECT_FALSE(log().Contains("Zel Cannot Initial any Service"));
        EXPECT_FALSE(console_->activeSelf());
        StepFrames(10, 0.01);
        EXPECT_EQ(
            log().Count(
                "GameInitialManager->Zel Cannot Initial any Service dueto Error setting Json, please drag "
                "BuildGame/BuildSetting.json to GameInitialManager->settingJson",
                Engine::LogType::Warning),
            1);
        EXPECT_EQ(log().Count("Zel GameInitialManager Exception:", Engine::LogType::Error),
                  c.exceptionLine ? 1 : 0);
        // 12345 is the key in the "wrong type" case: the exception line must not repeat a value
        // from the settings.
        EXPECT_FALSE(log().Contains("12345"));
        EXPECT_TRUE(start_->errorConfig);
        EXPECT_EQ(start_->InitSettingData(), nullptr);
        EXPECT_THAT(adStarts_, IsEmpty());
        EXPECT_THAT(appsFlyerSdk().journal.calls(), IsEmpty());
        // Firebase does not depend on the settings, so its dependency check runs even when they
        // cannot be read.
        EXPECT_EQ(firebaseSdk().journal.Count("App.CheckAndFixDependenciesAsync"), 1);
        EXPECT_TRUE(Quorvale::Utils::SingletonMono<Quorvale::Utils::DoOnMainThread>::IsInstanceValid());
    }
}

TEST_F(GameInitialManagerTest, LogSwitchOffSilencesStartUpButNotWhatCameBefore) {
    // The fetch stays unanswered until ReleaseFetch, which places its end after the log switch has
    // gone off.
    firebaseSdk().Configure([](auto& s) { s.holdFetch = true; });
    WriteRemoteConfig(R"({"zel_test_value": "x"})");
    Build({.settings = R"({"enable_log_analytics": false})"});
    // Firebase answers before the tenth of a second: its defaults line is still written.
    ASSERT_TRUE(StepFinely([&] { return log().Contains("SetDefaultValueForRemoteConfig"); }));
    // A precondition rather than a result: past 0.1 s the switch would already be off and the test
    // would show nothing about earlier lines.
    ASSERT_LT(runtime().gameTime(), 0.1);
    ASSERT_TRUE(StepFinely([&] { return runtime().gameTime() > 0.11; }));
    EXPECT_FALSE(Development::isActiveLog);
    EXPECT_FALSE(log().Contains("GameInitialManager->GameInitialManager:InitialService"));
    EXPECT_FALSE(log().Contains("Finish Initilal"));
    EXPECT_EQ(appsFlyerSdk().journal.Count("init"), 1);  // the services start all the same

    // The fetch ends after the switch went off: its development lines stay silent.
    firebaseSdk().ReleaseFetch();
    // Absent lines prove something only once the fetch has been handled. The activation call shows
    // that it was, and two more frames let follow-up work run.
    ASSERT_TRUE(StepFinely([&] { return firebaseSdk().journal.Count("RemoteConfig.ActivateAsync") == 1; }));
    StepFrames(2);
    EXPECT_FALSE(log().Contains("Get Remote Config"));
    EXPECT_FALSE(log().Contains("Fetch completed successfully"));
}

TEST_F(GameInitialManagerTest, WithTheLogSwitchOffInTheSettingsAnEarlyFetchErrorIsNotWritten) {
    firebaseSdk().Configure(
        [](auto& s) { s.fetchOutcome = Firebase::FirebaseSubstitute::FetchOutcome::Faulted; });
    Build({.settings = R"({"enable_log_analytics": false})"});
    // The False line shows that the failed fetch was handled while logging was still on, so the
    // missing error line below is not just the effect of a silenced log.
    ASSERT_TRUE(StepFinely([&] { return log().Contains("OnRemoteConfigFetchComplete:False"); }));
    ASSERT_LT(runtime().gameTime(), 0.1);  // the development log is still on
    EXPECT_FALSE(log().Contains("Firebase RemoteConfig Fetch Error"));
}

TEST_F(GameInitialManagerTest, TheDebugConsoleIsHiddenAtStartAndShownLaterWhenSwitchedOn) {
    Build({.settings = R"({"enable_gm_tool": true})"});
    // One frame, at 0.01 s, is enough to see the console hidden; ten more reach 0.11 s, when the
    // setting has been applied.
    StepFrames(1, 0.01);
    EXPECT_FALSE(console_->activeSelf());
    StepFrames(10, 0.01);
    EXPECT_TRUE(console_->activeSelf());
}

// The failed check ends only the Firebase branch, before defaults or fetch. Ads and AppsFlyer
// follow the timer and do not wait for its result.
TEST_F(GameInitialManagerTest, AFailedDependencyCheckSetsNoDefaultsButTheOtherServicesStart) {
    firebaseSdk().Configure(
        [](auto& s) { s.dependencyStatus = Firebase::DependencyStatus::UnavailableUpdating; });
    Build({.settings = Testing::kSettings});
    ASSERT_TRUE(StepFinely(
        [&] { return log().Contains("Could not resolve all Firebase dependencies: UnavailableUpdating"); }));
    ASSERT_TRUE(StepFinely([&] { return runtime().gameTime() > 0.12; }));
    EXPECT_EQ(firebaseSdk().journal.Count("RemoteConfig"), 0);
    EXPECT_FALSE(log().Contains("SetDefaultValueForRemoteConfig"));
    EXPECT_FALSE(firebase_->IsFirebaseAnalyticInitSuccess());
    EXPECT_THAT(adStarts_, ElementsAre("iron-KEY-1111"));
    EXPECT_EQ(appsFlyerSdk().journal.Count("trackAppLaunch"), 1);
}

TEST_F(GameInitialManagerTest, WithoutAnAdCoordinatorTheGameSaysSoAndGoesOn) {
    // Clears the hook that SetUp installed. This must come before the frames that reach 0.1 s,
    // when the coordinator would be started.
    GameInitialManager::startAdCoordinator = nullptr;
    Build({.settings = Testing::kSettings});
    StepFrames(12, 0.01);
    EXPECT_EQ(log().Count("GameInitialManager->no ad coordinator in this build: ads stay off"), 1);
    EXPECT_EQ(appsFlyerSdk().journal.Count("trackAppLaunch"), 1);
}

}  // namespace
