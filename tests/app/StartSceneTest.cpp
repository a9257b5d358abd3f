/*
 * Loads the start scene, or a cross-promotion demo scene, on a settings file with recognisable
 * keys, then searches the log and the event log for those keys. The fixture writes the files and
 * sets the environment before it registers the scenes, so a test has just to load a scene and step
 * frames until an expected log line shows that start-up got far enough. The last test loads a
 * second scene to see that the services outlive the first.
 */
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/Scenes.h"
#include "crosspromo/InHouseCrossPromotionHelper.h"
#include "sdk/firebase/FirebaseSubstitute.h"
#include "services/AnalyticService.h"
#include "services/FirebaseManager.h"
#include "services/UserPropertiesTracker.h"
#include "services/startup/GameInitialManager.h"
#include "support/EngineTest.h"

namespace fs = std::filesystem;

namespace {

const char* const kIronSourceKey = "ironsecret-4f1c9e";
const char* const kAppsFlyerKey = "afsecret-77d2b0";
const char* const kIosKey = "iossecret-0a9d33";

// The authored start scene with settings that hold recognisable keys.
class StartSceneTest : public Testing::EngineTest {
protected:
    void SetUp() override {
        settings_ = data_.path() / "BuildSetting.json";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a scene loads. The keys are pasted into the JSON unescaped and so must hold no quotes or
        // backslashes.
        std::ofstream(settings_) << R"({"ironsrc_android_key": ")" << kIronSourceKey
                                 << R"(", "ironsrc_ios_key": ")" << kIosKey << R"(", "appsflyer_dev_key": ")"
                                 << kAppsFlyerKey << R"("})";
        std::ofstream(data_.path() / "remote-config.json") << R"({"zel_test_value": "from the test"})";
        ::setenv("MOLEHOP_BUILD_SETTINGS", settings_.c_str(), 1);
        ::unsetenv("MOLEHOP_REMOTE_CONFIG");
        RegisterGameScenes(runtime());
        // Registered after the game's scenes, with an empty builder, so that scene 1 adds no
        // objects of its own to a test.
        runtime().RegisterScene(1, "ListSong", [] {});
    }
    void TearDown() override {
        EngineTest::TearDown();
        ::unsetenv("MOLEHOP_BUILD_SETTINGS");
    }

    // Gives an empty string when there is no event log, so a caller must look for known events
    // before it relies on a key being absent.
    std::string EventLogText() {
        std::ifstream in(data_.path() / "events.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path settings_;
};

TEST_F(StartSceneTest, TheCrossPromotionTakesItsKeysFromTheBuildSettingsAndLogsNeither) {
    // Reopening the file truncates it, so these two keys replace the ones from SetUp. This has to
    // happen before the demo scene loads.
    std::ofstream(settings_)
        << R"({"cpro_android_secret_key": "cprosecret-5be1", "cpro_ios_secret_key": "cproios-93c0"})";
    runtime().LoadSceneNow("CrossPromoDemo");
    ASSERT_TRUE(StepUntil([&] { return log().Contains("[CrossPromotionSample] reward video watched"); }));
    auto& helper = Quorvale::CrossPromotion::InHouseCrossPromotionHelper::Instance();
    EXPECT_EQ(helper.androidSecretKey, "cprosecret-5be1");
    EXPECT_EQ(helper.iosSecretKey, "cproios-93c0");
    EXPECT_EQ(helper.GetSecretKey(), "cprosecret-5be1");  // not running on iOS
    EXPECT_TRUE(log().Contains("[CrossPromotion: ] params 2 "));
    EXPECT_FALSE(log().Contains("cprosecret-5be1"));
    EXPECT_FALSE(log().Contains("cproios-93c0"));
}

TEST_F(StartSceneTest, AWholeStartUpWritesNoKeyOrTokenInAnyLogLineOrTheEventLog) {
    fs::create_directories(data_.path() / "firebase-messages");
    std::ofstream(data_.path() / "firebase-messages" / "hello.json")
        << R"({"from": "team", "notification": {"title": "Hi", "body": "New song"}})";
    runtime().LoadSceneNow(0);
    ASSERT_TRUE(StepUntil([&] { return log().Contains("Get Remote Config ==>from the test"); }));
    StepFrames(60);
    // An event, a session count, a pause and a quit follow start-up, so that what they log is
    // searched too.
    AnalyticService::Instance().LogEvent("song_end", AnalyticEventData{{"level", std::int32_t{2}}},
                                         ANALYTIC_MODULE::ALL);
    UserPropertiesTracker::Instance()->AddSessionCount();
    runtime().SetApplicationPaused(true);
    runtime().NotifyQuit();

    // The searches below would pass on an empty log, so these checks first prove that the token,
    // message and Appsflyer steps wrote their lines.
    ASSERT_TRUE(log().Contains("Firebase Received Registration Token: "));
    ASSERT_TRUE(log().Contains("title: Hi"));
    ASSERT_TRUE(log().Contains("Appsflyer Init:"));
    std::string events = EventLogText();
    ASSERT_NE(events.find("af_open_session"), std::string::npos);
    ASSERT_NE(events.find("song_end"), std::string::npos);

    std::string token = Firebase::FirebaseSubstitute::Current().registrationToken();
    for (std::string secret :
         {std::string(kIronSourceKey), std::string(kAppsFlyerKey), std::string(kIosKey), token}) {
        SCOPED_TRACE(secret);
        for (const auto& entry : log().entries())
            EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
        EXPECT_EQ(events.find(secret), std::string::npos);
    }
}

TEST_F(StartSceneTest, TheServicesAreKeptAcrossSceneLoadsAndWorkThere) {
    runtime().LoadSceneNow(0);
    ASSERT_TRUE(StepUntil([&] { return log().Contains("Finish Initilal all third party services"); }));
    // Taken before the second load, so that the comparison below can tell a kept manager from a
    // new one.
    auto* firebase = &FirebaseManager::Instance();
    runtime().LoadSceneNow(1);
    StepFrames(2);
    EXPECT_TRUE(Quorvale::Utils::SingletonMono<FirebaseManager>::IsInstanceValid());
    EXPECT_EQ(&FirebaseManager::Instance(), firebase);
    ASSERT_NE(GameInitialManager::Instance().InitSettingData(), nullptr);
    EXPECT_EQ(GameInitialManager::Instance().InitSettingData()->ironsrc_android_key, kIronSourceKey);
    EXPECT_NE(UserPropertiesTracker::Instance(), nullptr);
    EXPECT_NE(Engine::GameObject::Find("Services"), nullptr);
}

}  // namespace
