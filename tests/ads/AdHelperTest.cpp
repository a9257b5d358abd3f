#include <gmock/gmock.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "ads/AdsTest.h"
#include "sdk/common/EventLog.h"
#include "sdk/firebase/FirebaseSubstitute.h"
#include "sdk/ironsource/IronSourceScript.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace Quorvale::Utils;

namespace {

class AdHelperTest : public Testing::AdsTest {
protected:
    void RequestReward() {
        ads->ShowRewardVideo(RewardType::MultiplyRewards, Hear("watched"), Hear("failed"));
    }
};

TEST_F(AdHelperTest, InitializeRunsOnceAndBuildsTheProviderListsWhenTheProviderIsUp) {
    Build();
    EXPECT_EQ(ads->RewardVideoProviderCount(), 0);
    ads->Initialize("app-key-123", nullptr);
    ads->Initialize("app-key-123", nullptr);  // the debug console's second call
    EXPECT_EQ(ads->RewardVideoProviderCount(), 1);
    EXPECT_TRUE(ads->IsAdsProviderInitialized("IronSource"));
    EXPECT_EQ(ads->GetAdsProvider("AdMob"), nullptr);
    Run(2.5);
    EXPECT_THAT(sdk().journal().Calls("init"),
                ElementsAre("init *** interstitial", "init *** banner", "init *** rewardedVideo"));
    EXPECT_EQ(AdHelper::Instance(), ads);
}

TEST_F(AdHelperTest, StartUpStartsTheCoordinatorWithTheKeyAndSwitchesOfTheBuildSettingsAndNeverLogsTheKey) {
    runtime().BeginBatch();
    auto& services = Engine::GameObject::Create("Services");
    services.AddComponent<AnalyticService>();
    services.AddComponent<UserPropertiesTracker>();
    services.AddComponent<GameInitialManager>().settingJson =
        R"({"ironsrc_android_key": "iron-KEY-1111", "is_banner_active": false})";
    ads = &Engine::GameObject::Create("AdHelper").AddComponent<AdHelper>();
    runtime().EndBatch();
    Run(0.05);
    EXPECT_THAT(sdk().calls(), IsEmpty());
    Run(0.1);  // start-up's tenth of a second
    EXPECT_EQ(sdk().appKey(), "iron-KEY-1111");
    EXPECT_TRUE(sdk().initialized(kInterstitial));
    EXPECT_FALSE(sdk().initialized(kBanner));
    EXPECT_EQ(ads->RewardVideoProviderCount(), 1);
    EXPECT_FALSE(log().Contains("iron-KEY-1111"));
    Firebase::FirebaseSubstitute::Current().WaitForWorkers(10.0);
}

TEST_F(AdHelperTest, AProviderNameWithoutAProviderIsLoggedAndSkipped) {
    Build();
    ads->adsProviders = {"AdMob", "IronSource"};
    ads->Initialize("app-key-123", nullptr);
    EXPECT_EQ(log().Count("Ads - Ads provider AdMob won't be used"), 1);
    EXPECT_EQ(ads->RewardVideoProviderCount(), 1);
}

TEST_F(AdHelperTest, APlayedRewardedVideoRewardsOnceAndReportsEachStep) {
    Start();
    ASSERT_FALSE(ads->isAdsEnabled());  // a setting for callers: it stops no ad
    ClearEvents();
    RequestReward();
    Run(8.0);
    EXPECT_THAT(heard, ElementsAre("watched @76"));  // the countdown's end, 5 s after the video opened
    EXPECT_THAT(Events(),
                ElementsAre("videoads_enter", "videoads_click [reward=MultiplyRewards]",
                            "videoads_show [reward=MultiplyRewards, ClickType=RewardAds]",
                            "videoads_show [reward=MultiplyRewards, ClickType=RewardAds]", "videoads_end",
                            "videoads_finish [reward=MultiplyRewards, ClickType=RewardAds]"));
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("videoads_show"), 2);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("videoads_click"), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("videoads_finish"), 1);
    EXPECT_FALSE(ads->LoadingRewardVideo());
    EXPECT_TRUE(ads->skipsNextInterstitial());
}

// However the network orders the reward and the close, and whether the rewarded time-out fired first
// (a video opening 4 s late), one request answers once. Only a video the network says was watched (its
// end or its reward) grants: one the viewer skips fails 2 s after its close, unless its reward comes
// meanwhile.
TEST_F(AdHelperTest, ARewardedRequestAnswersOnceAndGrantsOnlyForAWatchedVideo) {
    struct Case {
        const char* name;
        IronSourceOutcome show;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"reward at the end", Outcome::Fill(), {"watched @76"}},
        {"reward after the close", Outcome::Fill().RewardAfterClose(0.5), {"watched @86"}},
        {"closed, never rewarded", Outcome::Fill().NoReward(), {"watched @86"}},
        {"opened after the time-out", Outcome::Fill().After(4.0), {"watched @115"}},
        {"opened after the time-out, reward after close",
         Outcome::Fill().After(4.0).RewardAfterClose(2.0),
         {"watched @125"}},
        {"skipped 2 s in", Outcome::Fill().Skip(2.0), {"failed @66"}},
        {"skipped, rewarded 1 s after the close",
         Outcome::Fill().Skip(2.0).RewardAfterClose(1.0),
         {"watched @56"}},
        {"skipped, rewarded 3 s after the close",
         Outcome::Fill().Skip(2.0).RewardAfterClose(3.0),
         {"failed @66"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartRuntime(DefaultOptions());
        runtime().SetTargetFrameRate(10);
        heard.clear();
        sdk().ScriptShows(kRewarded, {c.show});
        Start();
        RequestReward();
        Run(25.0);  // long enough for the fallback interstitial of a time-out to play and close
        EXPECT_EQ(heard, c.heard);
    }
}

TEST_F(AdHelperTest, ARewardedRequestWhileOneIsInProgressIsIgnored) {
    Start();
    RequestReward();
    ClearEvents();
    ads->ShowRewardVideo(RewardType::Continue, Hear("second watched"), Hear("second failed"));
    EXPECT_THAT(Events(), ElementsAre("videoads_enter"));
    Run(8.0);
    EXPECT_THAT(heard, ElementsAre("watched @76"));
}

TEST_F(AdHelperTest, AnUnavailableVideoFallsBackAtOnceToAnInterstitialWhoseCloseGrantsTheReward) {
    sdk().SetMode(kRewarded, IronSourceMode::NoFill);
    Start();
    ClearEvents();
    RequestReward();
    EXPECT_THAT(Events(),
                ElementsAre("videoads_enter", "videoads_click [reward=MultiplyRewards]", "videoads_fail_load",
                            "fullads_enter", "fullads_click", "fullads_request", "fullads_user_all_show"));
    EXPECT_FALSE(ads->LoadingRewardVideo());
    Run(8.0);
    EXPECT_THAT(heard, ElementsAre("watched @86"));
    auto events = Events();
    EXPECT_EQ(CountOf(events, "fullads_show [ClickType=NoRewardCallIntertitial]"), 1);
    EXPECT_EQ(CountOf(events, "fullads_request_fail [Error=Time out]"), 1);
}

TEST_F(AdHelperTest, AnInterstitialThatNeverShowsIsReaskedEveryThreeSecondsAndFailsOnceAt12) {
    sdk().SetMode(kInterstitial, IronSourceMode::NoFill);
    Start();
    sdk().journal().Clear();
    ads->ShowInterstitial(Hear("watched"), Hear("failed"), ClickShowAdsType::IntertitialAds);
    Run(11.9);
    EXPECT_THAT(heard, IsEmpty());
    EXPECT_EQ(sdk().journal().Count("isInterstitialReady"), 4);  // the request and the re-asks at 3, 6, 9
    Run(0.2);
    EXPECT_THAT(heard, ElementsAre("failed @145"));
    EXPECT_EQ(sdk().journal().Count("isInterstitialReady"), 5);
    Run(20.0);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(CountOf(Events(), "fullads_fail_load"), 1);
}

TEST_F(AdHelperTest, AnInterstitialThatAppearsAfterTheTimeOutGaveUpStillRewardsItsClose) {
    // The preload's three loads and those of the request and its re-asks at 3, 6 and 9 s fail; the
    // re-ask at 12 s loads in a second and shows.
    auto loads = Failures(15);
    loads.push_back(Outcome::Fill().After(1.0));
    sdk().ScriptLoads(kInterstitial, loads);
    Start();
    ads->ShowInterstitial(Hear("watched"), Hear("failed"), ClickShowAdsType::IntertitialAds);
    Run(22.0);
    EXPECT_THAT(heard, ElementsAre("failed @145", "watched @216"));
}

// An ad script answers a session's requests in turn: a skipped video fails, the next one is watched,
// the third fails to show and its fallback interstitial grants; each request's steps go to the event log.
TEST_F(AdHelperTest, AnAdScriptAnswersEachRequestInTurn) {
    IronSourceScript::Parse(
        "rewarded skip 1\n"
        "rewarded fill\n"
        "rewarded showfail 524\n"
        "interstitial fill click\n")
        .ApplyTo(sdk());
    Start();
    std::vector<std::string> outcomes;
    for (int i = 0; i < 3; ++i) {
        heard.clear();
        RequestReward();
        Run(9.0);
        ASSERT_EQ(heard.size(), 1u) << i;
        outcomes.push_back(heard[0].substr(0, heard[0].find(' ')));
    }
    EXPECT_THAT(outcomes, ElementsAre("failed", "watched", "watched"));
    std::vector<std::string> steps;
    std::ifstream log(Sdk::EventLog::Current()->path());
    for (std::string line; std::getline(log, line);) {
        auto record = nlohmann::json::parse(line);
        if (record["sdk"] == "ironsource")
            steps.push_back(record["unit"].get<std::string>() + "#" +
                            std::to_string(record["request"].get<int>()) + " " +
                            record["step"].get<std::string>());
    }
    EXPECT_THAT(steps,
                ElementsAre("interstitial#1 loaded", "rewardedVideo#1 loaded", "rewardedVideo#1 opened",
                            "rewardedVideo#1 skipped", "rewardedVideo#2 loaded", "rewardedVideo#2 opened",
                            "rewardedVideo#2 ended", "rewardedVideo#2 rewarded", "rewardedVideo#2 closed",
                            "rewardedVideo#3 loaded", "rewardedVideo#3 show_failed", "interstitial#1 opened",
                            "interstitial#1 clicked", "rewardedVideo#4 loaded", "interstitial#1 ended",
                            "interstitial#1 closed", "interstitial#2 loaded"));
}

// The fallback interstitial of a rewarded request shows only after its time-out gave up: the caller,
// told of the failure, is granted nothing when it closes.
TEST_F(AdHelperTest, NothingIsGrantedAfterARewardedRequestReportedItsFailure) {
    sdk().SetMode(kRewarded, IronSourceMode::NoFill);
    auto loads = Failures(15);
    loads.push_back(Outcome::Fill().After(1.0));
    sdk().ScriptLoads(kInterstitial, loads);
    Start();
    RequestReward();
    Run(22.0);
    EXPECT_THAT(heard, ElementsAre("failed @145"));
    EXPECT_EQ(CountOf(Events(), "fullads_finish [ClickType=NoRewardCallIntertitial]"), 1);  // it did play
}

TEST_F(AdHelperTest, ASecondInterstitialRequestReplacesTheFirstsCallbacksAndTimeOut) {
    sdk().SetMode(kInterstitial, IronSourceMode::Silent);
    Start();
    ads->ShowInterstitial(Hear("first watched"), Hear("first failed"), ClickShowAdsType::IntertitialAds);
    Run(5.0);
    ads->ShowInterstitial(Hear("second watched"), Hear("second failed"), ClickShowAdsType::IntertitialAds);
    Run(20.0);
    EXPECT_THAT(heard, ElementsAre("second failed @195"));
}

// A rewarded request that fell back to an interstitial is replaced by the next rewarded request, whose
// video plays: neither the fallback's time-out (at 14.5 s) nor its late interstitial (closed at 20.6 s)
// may answer the first request any more.
TEST_F(AdHelperTest, TheCallbacksOfAReplacedRewardedRequestNeverRun) {
    sdk().ScriptLoads(kRewarded, {Outcome::Fill().After(2.0)});  // available from 4 s
    auto loads = Failures(3);                                    // no interstitial preloaded
    loads.push_back(Outcome::Fill().After(12.0));
    sdk().ScriptLoads(kInterstitial, loads);
    Start();
    ads->ShowRewardVideo(RewardType::MultiplyRewards, Hear("first watched"), Hear("first failed"));
    Run(2.5);
    ads->ShowRewardVideo(RewardType::Continue, Hear("second watched"), Hear("second failed"));
    Run(20.0);
    EXPECT_THAT(heard, ElementsAre("second watched @101"));
    // The fallback interstitial did play; the second request made its kind that of a rewarded video.
    EXPECT_EQ(CountOf(Events(), "fullads_finish [ClickType=RewardAds]"), 1);
}

// A caller who asks again from inside its reward (the new request stands, served by the fallback
// interstitial since the network reloads its video only after the close), then loads another scene and
// destroys itself at once from its second reward: the late reward of the first video, and the stored
// interstitial callback, never reach it again.
class Asker : public Engine::MonoBehaviour {
public:
    std::vector<std::string>* heard = nullptr;
    bool askAgain = false;

    void Ask() {
        AdHelper::Instance()->ShowRewardVideo(
            RewardType::Continue, [this] { Watched(); }, [this] { Failed(); });
    }
    void Watched() {
        heard->push_back(gameObject().name() + " watched");
        if (askAgain) {
            askAgain = false;
            Ask();
            return;
        }
        Engine::SceneManager::LoadScene(1);
        Engine::DestroyImmediate(gameObject());
    }
    void Failed() { heard->push_back(gameObject().name() + " failed"); }
};

TEST_F(AdHelperTest, ACallbackThatLoadsASceneOrDestroysItsAskerOrAsksAgainBreaksNothing) {
    runtime().RegisterScene(0, "Start", [] {});
    runtime().RegisterScene(1, "ListSong", [] {});
    runtime().LoadSceneNow(0);
    // The first video rewards after its close, so both the close and the reward reach the coordinator.
    sdk().ScriptShows(kRewarded, {Outcome::Fill().RewardAfterClose(0.5), Outcome::Fill()});
    Start();
    auto& asker = Engine::GameObject::Create("asker").AddComponent<Asker>();
    asker.heard = &heard;
    asker.askAgain = true;
    asker.Ask();
    Run(20.0);
    EXPECT_THAT(heard, ElementsAre("asker watched", "asker watched"));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().name, "ListSong");
    EXPECT_FALSE(ads->LoadingRewardVideo());
    EXPECT_EQ(CountOf(Events(), "fullads_finish [ClickType=NoRewardCallIntertitial]"), 1);
    ads->TestInterstitial();  // another close of an interstitial, with the asker's callback still stored
    Run(8.0);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(AdHelperTest, WithoutProvidersRequestsSayWhyAndTheInterstitialTimeOutStillAnswers) {
    Build();
    ads->ShowRewardVideo(RewardType::Ruby, Hear("watched"), Hear("failed"));
    ads->ShowInterstitial(Hear("interstitial watched"), Hear("interstitial failed"),
                          ClickShowAdsType::IntertitialAds);
    ads->ShowBannerAds(AdsBannerSize::BANNER, AdsBannerPosition::BOTTOM, Hear("banner watched"),
                       Hear("banner failed"));
    ads->HideBannerAds();
    EXPECT_FALSE(ads->RewardVideoAvailable());
    EXPECT_FALSE(ads->IsBannerReady());
    EXPECT_EQ(log().Count("Ads - There is no rewarded video provider"), 1);
    EXPECT_EQ(log().Count("Ads - There is no interstitial provider"), 1);
    Run(13.0);
    EXPECT_THAT(heard, ElementsAre("banner failed @0", "interstitial failed @120"));
    EXPECT_THAT(sdk().calls(), IsEmpty());
}

TEST_F(AdHelperTest, ABannerComesFromTheRewardedProviderAt350By100AndReportsItsShowsAndClicks) {
    sdk().ScriptLoads(kBanner, {Outcome::Fill().Clicked()});
    Start();
    ClearEvents();
    ads->ShowBannerAdsPlacement(AdsBannerSize::SMART, AdsBannerPosition::TOP, "home", Hear("watched"),
                                Hear("failed"));
    Run(1.0);
    EXPECT_THAT(sdk().journal().Calls("loadBanner"), ElementsAre("loadBanner 350x100 TOP home"));
    EXPECT_THAT(Events(), ElementsAre("bannerads_show", "bannerads_click"));
    EXPECT_THAT(heard, IsEmpty());  // IronSource never reports a banner watched
    ads->SetNoAds(true);
    EXPECT_FALSE(ads->isAdsEnabled());
}

// Ready means a banner can be asked for, whether or not one is on screen; not while the banner unit is
// switched off in the build settings.
TEST_F(AdHelperTest, ABannerIsReadyOnceTheBannerUnitIsSetUp) {
    Start();
    EXPECT_TRUE(ads->IsBannerReady());
    ads->ShowBannerAds(AdsBannerSize::BANNER, AdsBannerPosition::BOTTOM, nullptr, nullptr);
    Run(1.0);
    ads->HideBannerAds();
    EXPECT_TRUE(ads->IsBannerReady());

    RestartRuntime(DefaultOptions());
    auto settings = std::make_shared<InitialSettingData>();
    settings->is_banner_active = false;
    Start(settings);
    EXPECT_FALSE(ads->IsBannerReady());
}

TEST_F(AdHelperTest, PauseReachesTheNetworkAndAMissingCoordinatorIsAnError) {
    EXPECT_EQ(AdHelper::Instance(), nullptr);
    EXPECT_EQ(log().Count("Adhelper instance is null, is this an error?", Engine::LogType::Error), 1);
    Start();
    runtime().SetApplicationPaused(true);
    EXPECT_THAT(sdk().journal().Calls("onApplicationPause"), ElementsAre("onApplicationPause true"));
}

}  // namespace
