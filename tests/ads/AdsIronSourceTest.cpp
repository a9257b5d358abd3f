/*
 * Runs one IronSource provider directly, with no coordinator or pacing around it, and compares the
 * calls that reach the network substitute with the events the provider raises. A test scripts the
 * substitute if it needs to, starts the provider, lets simulated time pass and then looks at both.
 * Set-up runs as a coroutine, so the preload and the delayed units appear only after time has run.
 * The journal and the list of raised events build up through a test, so tests clear them before
 * the step they examine.
 */
#include <gmock/gmock.h>

#include "ads/AdsIronSource.h"
#include "ads/AdsTest.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace Quorvale::Utils;

namespace {

// The provider on its own, started as the coordinator starts it, with a journal of the events it raises.
class AdsIronSourceTest : public Testing::AdsTest {
protected:
    // A test that restarts the runtime also makes a new provider. The listeners stay on the old
    // one, so it must call Listen again for the events it checks.
    std::shared_ptr<AdsIronSource> provider = std::make_shared<AdsIronSource>();
    std::vector<std::string> raised;

    // Subscribing before Initialize means that events raised during set-up are caught too.
    AdsIronSourceTest() {
        Listen(provider->OnInitialized, "initialized");
        Listen(provider->OnInterstitialRequestFailed, "request failed");
        Listen(provider->OnInterstitialRequestSuccess, "request success");
        Listen(provider->OnInterstitialShowSuccess, "show success");
        Listen(provider->OnInterstitialClosed, "closed");
        Listen(provider->OnInterstitialClicked, "clicked");
        Listen(provider->OnRewardVideoOpened, "video opened");
        Listen(provider->OnRewardedVideoAdRewarded, "video rewarded");
        Listen(provider->OnRewardedVideoAdShowFailed, "video show failed");
        Listen(provider->OnBannerAdLoaded, "banner loaded");
        Listen(provider->OnBannerAdLoadFailed, "banner failed");
    }
    void Listen(AdsProvider::AdsEvent& event, std::string name) {
        event.AddListener([this, name] { raised.push_back(name); });
    }
    // The start-up object is made inactive before the component is added, so that it only carries
    // the settings and does not run a start-up. The host is there only because a coroutine needs a
    // component to run on.
    void StartProvider(std::shared_ptr<InitialSettingData> settings = nullptr) {
        if (settings) {
            auto& startUp = Engine::GameObject::Create("StartUp");
            startUp.SetActive(false);
            startUp.AddComponent<GameInitialManager>().initSettingData = std::move(settings);
        }
        auto& host = Engine::GameObject::Create("Host").AddComponent<Engine::MonoBehaviour>();
        host.StartCoroutine(provider->Initialize("app-key-123", nullptr));
    }
    static std::shared_ptr<InitialSettingData> Settings(bool rewardLater, bool banner) {
        auto settings = std::make_shared<InitialSettingData>();
        settings->is_intertitial_reward_active = rewardLater;
        settings->is_banner_active = banner;
        return settings;
    }
};

TEST_F(AdsIronSourceTest, AFailureDuringSetUpStillRaisesInitializedOnceAndLeavesTheProviderUnready) {
    for (const char* failing : {"setClientSideCallbacks", "getAdvertiserId", "validateIntegration", "init"}) {
        SCOPED_TRACE(failing);
        RestartRuntime(DefaultOptions());
        provider = std::make_shared<AdsIronSource>();
        raised.clear();
        // Only this event is followed on the new provider, so the expectation below counts how
        // often it was raised and says nothing of the others.
        Listen(provider->OnInitialized, "initialized");
        sdk().FailCall(failing);
        StartProvider();
        // Long enough to pass the preload at 1 s and the delayed set-up at 2 s, so a second, late
        // event would show up.
        Run(3.0);
        EXPECT_THAT(raised, ElementsAre("initialized"));
        EXPECT_FALSE(provider->IsInterstitialReady());
        EXPECT_FALSE(provider->IsRewardVideoReady());
    }
}

// When the rewarded-video and banner units are set up, by the two build switches.
TEST_F(AdsIronSourceTest, TheBuildSwitchesDecideWhenTheRewardedUnitAndWhetherTheBannerUnitAreSetUp) {
    struct Case {
        bool rewardLater, banner;
        bool rewardedAtSetUp, rewardedAfterTwoSeconds;
    };
    for (const Case c :
         {Case{true, true, false, true}, Case{false, false, true, true}, Case{true, false, false, true}}) {
        SCOPED_TRACE(testing::Message() << "reward later " << c.rewardLater << ", banner " << c.banner);
        RestartRuntime(DefaultOptions());
        log().Clear();
        provider = std::make_shared<AdsIronSource>();
        StartProvider(Settings(c.rewardLater, c.banner));
        EXPECT_EQ(sdk().initialized(kRewarded), c.rewardedAtSetUp);
        // Holds even where the rewarded unit has not been initialised yet, so this answer is no
        // sign that the unit is set up.
        EXPECT_TRUE(provider->IsRewardVideoReady());
        // The two runs end at 1.95 s and 2.05 s, on either side of the 2 s delay.
        Run(1.95);
        EXPECT_EQ(sdk().initialized(kRewarded), c.rewardedAtSetUp);
        Run(0.1);
        EXPECT_EQ(sdk().initialized(kRewarded), c.rewardedAfterTwoSeconds);
        EXPECT_EQ(sdk().initialized(kBanner), c.banner);
        EXPECT_EQ(log().Count("Ads init notthing"), c.rewardLater ? 1 : 0);
        EXPECT_EQ(sdk().journal().Count("loadInterstitial"), 1);  // the preload, 1 s after set-up
    }
    EXPECT_FALSE(log().Contains("app-key-123"));
}

TEST_F(AdsIronSourceTest, ThreeFailedLoadsEndTheRequestAndTheNextShowStartsAFreshOne) {
    // The script covers the preload and two retries. The fourth load, made by the later show, is
    // unscripted and fills.
    sdk().ScriptLoads(kInterstitial, Failures(3));
    StartProvider();
    Run(2.0);
    EXPECT_THAT(raised, ElementsAre("initialized", "request failed", "request failed", "request failed"));
    EXPECT_EQ(sdk().journal().Count("loadInterstitial"), 3);
    EXPECT_EQ(log().Count("Ads - IronSource interstitial not loaded, code: 509, description : No fill"), 3);

    raised.clear();
    provider->ShowInterstitial();  // idle again: a new request, which shows once loaded
    EXPECT_EQ(sdk().journal().Count("loadInterstitial"), 4);
    Run(1.0);
    // Nobody taps the ad: the click is reported with the show itself, and here it comes ahead of
    // both success events.
    EXPECT_THAT(raised, ElementsAre("clicked", "request success", "show success"));
}

TEST_F(AdsIronSourceTest, AShowWhileALoadIsOutstandingDoesNothing) {
    // The preload goes out at 1 s and would fill at about 4 s, so the show at 1.5 s and the check
    // at 1.8 s both fall inside the wait.
    sdk().ScriptLoads(kInterstitial, {Outcome::Fill().After(3.0)});
    StartProvider();
    Run(1.5);
    sdk().journal().Clear();
    provider->ShowInterstitial();
    Run(0.3);
    EXPECT_THAT(sdk().calls(), IsEmpty());
    EXPECT_THAT(raised, ElementsAre("initialized"));
}

TEST_F(AdsIronSourceTest, ACachedInterstitialIsReportedClickedRightAfterItsShowCall) {
    StartProvider();
    Run(2.0);
    raised.clear();
    provider->ShowInterstitial();
    // No time runs after the show, so the click is raised inside the call, while the show success
    // is still to come.
    EXPECT_THAT(raised, ElementsAre("clicked"));
    EXPECT_THAT(sdk().journal().Calls("show"), ElementsAre("showInterstitial"));
}

TEST_F(AdsIronSourceTest, ARewardedVideoThatIsNotAvailableFailsBeforeTheShowReturns) {
    // Set before the start, so that no load made during set-up can fill.
    sdk().SetMode(kRewarded, IronSourceMode::NoFill);
    StartProvider();
    Run(3.0);
    raised.clear();
    provider->ShowRewardVideo();
    EXPECT_THAT(raised, ElementsAre("video show failed"));
    EXPECT_EQ(sdk().journal().Count("showRewardedVideo"), 0);
}

TEST_F(AdsIronSourceTest, EveryBannerPositionButTopIsTheBottom) {
    StartProvider();
    // The numbers are cast straight to the enum: 1 gives the top, and 2, 7 and -1 all fall through
    // to the bottom.
    const std::pair<int, const char*> cases[] = {{1, "loadBanner 350x100 TOP"},
                                                 {2, "loadBanner 350x100 BOTTOM"},
                                                 {7, "loadBanner 350x100 BOTTOM"},
                                                 {-1, "loadBanner 350x100 BOTTOM"}};
    for (auto [position, call] : cases) {
        sdk().journal().Clear();
        provider->ShowbannerAds(AdsBannerSize(350, 100), static_cast<AdsBannerPosition>(position));
        EXPECT_THAT(sdk().calls(), ElementsAre(call)) << position;
    }
    Run(0.6);
    provider->HideBannerAds();
    EXPECT_TRUE(provider->IsBannerReady());  // a banner can still be asked for

    raised.clear();
    sdk().FailCall("loadBanner");
    provider->ShowBannerAdsPlacement(AdsBannerSize::BANNER, AdsBannerPosition::TOP, "home");
    // The failing SDK call is turned into an event before the placement call returns, as no time
    // runs in between.
    EXPECT_THAT(raised, ElementsAre("banner failed"));
}

}  // namespace
