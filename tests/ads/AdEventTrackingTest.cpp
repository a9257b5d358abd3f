/*
 * Checks what the ad coordinator reports: the texts its values turn into, the event and counter of
 * each tracking operation, and when a rewarded time-out is sent. The fixture supplies the
 * coordinator, the analytics service and a scripted ad network. Tests that call the operations
 * directly need Build alone, while the time-out test needs Start so that a request runs against
 * the network. ClearEvents drops what was sent earlier, so that the expectations see just the step
 * under test.
 */
#include <gmock/gmock.h>

#include "ads/AdsTest.h"
#include "sdk/appsflyer/AppsFlyerSubstitute.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace Quorvale::Utils;

namespace {

class AdEventTrackingTest : public Testing::AdsTest {};

TEST_F(AdEventTrackingTest, KindsAndRewardsAreSentAsTheirNamesAndUnknownValuesAsEmptyText) {
    EXPECT_EQ(AdHelper::ConvertTypeReward(RewardType::Ruby), "Ruby");
    EXPECT_EQ(AdHelper::ConvertTypeReward(RewardType::Energy), "Energy");
    EXPECT_EQ(AdHelper::ConvertTypeReward(RewardType::Continue), "Continue");
    EXPECT_EQ(AdHelper::ConvertTypeReward(RewardType::MultiplyRewards), "MultiplyRewards");
    EXPECT_EQ(AdHelper::ConvertTypeReward(RewardType::Custom), "Custom");
    // 9 names no reward, so the cast checks that an unknown value ends as empty text.
    EXPECT_EQ(AdHelper::ConvertTypeReward(static_cast<RewardType>(9)), "");
    // The text sent is not the enumerator's own name here: IntertitialAds goes out as
    // "Intertitial" and RewardVideoAds as "RewardAds".
    EXPECT_EQ(AdHelper::ConvertTypeClick(ClickShowAdsType::IntertitialAds), "Intertitial");
    EXPECT_EQ(AdHelper::ConvertTypeClick(ClickShowAdsType::RewardVideoAds), "RewardAds");
    EXPECT_EQ(AdHelper::ConvertTypeClick(ClickShowAdsType::NoRewardCallIntertitial),
              "NoRewardCallIntertitial");
    EXPECT_EQ(AdHelper::ConvertTypeClick(static_cast<ClickShowAdsType>(-1)), "");
}

// Every tracking operation: the event the engine's analytics service receives, and the counter it adds to.
TEST_F(AdEventTrackingTest, EachOperationSendsItsEventThenCountsIt) {
    Build();
    // AppsFlyer is marked as started, so that its empty journal at the end cannot be put down to a
    // tracker that was never up.
    analytics->SetIsInitAppFlyerSuccess(true);
    auto unknownReward = static_cast<RewardType>(7);
    // The event text carries the parameters in brackets, while the counter is the bare PlayerPrefs
    // key; a null counter means that none is checked.
    struct Case {
        std::function<void(AdHelper&)> call;
        const char* event;
        const char* counter;
    };
    const Case cases[] = {
        {[](AdHelper& a) { a.EventFullAds_Enter(); }, "fullads_enter", nullptr},
        {[](AdHelper& a) { a.EventFullAds_Click(); }, "fullads_click", "fullads_click"},
        {[](AdHelper& a) { a.EventFullAds_Request(); }, "fullads_request", nullptr},
        {[](AdHelper& a) { a.EventFullAds_User_All_Show(); }, "fullads_user_all_show", nullptr},
        {[](AdHelper& a) { a.EventFullAds_Request_Finish(); }, "fullads_request_finish", nullptr},
        {[](AdHelper& a) { a.EventFullAds_Request_Fail("Time out"); },
         "fullads_request_fail [Error=Time out]", nullptr},
        {[](AdHelper& a) { a.EventFullAds_Show(ClickShowAdsType::IntertitialAds); },
         "fullads_show [ClickType=Intertitial]", "fullads_show"},
        {[](AdHelper& a) { a.EventFullAds_Finish(ClickShowAdsType::NoRewardCallIntertitial); },
         "fullads_finish [ClickType=NoRewardCallIntertitial]", "fullads_finish"},
        {[](AdHelper& a) { a.EventFullAds_Fail_Load(); }, "fullads_fail_load", nullptr},
        {[](AdHelper& a) { a.EventVideoAds_Enter(); }, "videoads_enter", nullptr},
        {[&](AdHelper& a) { a.EventVideoAds_Click(unknownReward); }, "videoads_click [reward=]",
         "videoads_click"},
        {[](AdHelper& a) { a.EventVideoAds_Show(RewardType::Continue, ClickShowAdsType::RewardVideoAds); },
         "videoads_show [reward=Continue, ClickType=RewardAds]", "videoads_show"},
        {[](AdHelper& a) { a.EventVideoAds_End(); }, "videoads_end", nullptr},
        {[](AdHelper& a) {
             a.EventVideoAds_Finish(RewardType::Ruby, ClickShowAdsType::NoRewardCallIntertitial);
         },
         "videoads_finish [reward=Ruby, ClickType=NoRewardCallIntertitial]", "videoads_finish"},
        {[](AdHelper& a) { a.EventVideoAds_Fail_Load(); }, "videoads_fail_load", nullptr},
        {[](AdHelper& a) { a.EventBannerAds_Show(); }, "bannerads_show", "bannerads_show"},
        {[](AdHelper& a) { a.EventBannerAds_Click(); }, "bannerads_click", "bannerads_click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Emptied for each case, so that ElementsAre proves one operation sends exactly one event.
        ClearEvents();
        // The count is compared with its value before the call, so the check holds whatever number
        // it starts from.
        int before = c.counter ? Engine::PlayerPrefs::GetInt(c.counter) : 0;
        c.call(*ads);
        EXPECT_THAT(Events(), ElementsAre(c.event));
        if (c.counter) {
            EXPECT_EQ(Engine::PlayerPrefs::GetInt(c.counter), before + 1);
        }
    }
    // Ad events never go to AppsFlyer.
    EXPECT_THAT(AppsFlyerSDK::AppsFlyerSubstitute::Current().journal.Calls("trackRichEvent"), IsEmpty());
}

TEST_F(AdEventTrackingTest, WithAnalyticsOffNothingIsSentButTheCountersStillCount) {
    Build();
    analytics->isEnableAnalytics = false;
    ads->EventVideoAds_Show(RewardType::MultiplyRewards, ClickShowAdsType::RewardVideoAds);
    ads->EventBannerAds_Click();
    EXPECT_THAT(Events(), IsEmpty());
    // Both counters reach 1 although nothing was sent, so counting does not hang on the analytics
    // switch.
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("videoads_show"), 1);
    EXPECT_EQ(Engine::PlayerPrefs::GetInt("bannerads_click"), 1);
}

// The rewarded time-out reports "Time out" 3 s after a request that fell back to an interstitial, unless
// a failed interstitial request made that time-out stale meanwhile.
TEST_F(AdEventTrackingTest, TheTimeOutOfAFallenBackRequestIsReportedUnlessAnInterstitialFailureMadeItStale) {
    struct Case {
        const char* name;
        IronSourceMode interstitial;
        int timeOuts;
    };
    for (const Case c : {Case{"the fallback shows", IronSourceMode::Fill, 1},
                         Case{"the fallback fails to load", IronSourceMode::NoFill, 0}}) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh runtime, and the modes are set before Start because start-up
        // already preloads ads.
        RestartRuntime(DefaultOptions());
        runtime().SetTargetFrameRate(10);
        sdk().SetMode(kRewarded, IronSourceMode::NoFill);
        sdk().SetMode(kInterstitial, c.interstitial);
        Start();
        ClearEvents();
        ads->ShowRewardVideo(RewardType::MultiplyRewards, Hear("watched"), Hear("failed"));
        // At 10 frames a second this is 35 frames, half a second past the 3 s time-out.
        Run(3.5);
        // Counted rather than matched as a whole list, since the fallback sends events of its own
        // besides the time-out.
        EXPECT_EQ(CountOf(Events(), "fullads_request_fail [Error=Time out]"), c.timeOuts);
    }
}

}  // namespace
