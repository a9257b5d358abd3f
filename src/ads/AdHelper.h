#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsBannerPosition.h"
#include "ads/AdsBannerSize.h"
#include "ads/AdsProvider.h"
#include "ads/ClickShowAdsType.h"
#include "ads/RewardType.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "sdk/common/AnalyticValue.h"

class UserPropertiesTracker;

namespace Quorvale::Utils {

// The one place through which the game asks for ads. It creates the providers, listens to their
// events, runs the time-outs and retries of every request, falls back from a rewarded video that cannot
// be shown to an interstitial, reports each step to analytics, and answers the caller through the
// callbacks it passed, always on the main thread.
//
// A request's callbacks stay bound to that request: once a newer request of the same kind replaces
// them they never run, wherever a copy of them went (the fallback interstitial holds the rewarded
// request's), and a rewarded request answers once: it grants its reward at most once, whichever of the
// video's reward, its close or the fallback interstitial's close comes first, and it grants nothing
// after it reported a failure. A video grants only once the network said it was watched (its reward or
// its end); one closed before that (skipped) waits a moment for a late reward and then fails. What each
// rewarded request answered its caller goes to the event log ("ad_answer" records of "game"), beside
// the network's own record of its ads.
class AdHelper : public Engine::MonoBehaviour {
public:
    using Callback = std::function<void()>;

    // Providers to use, in priority order.
    std::vector<std::string> adsProviders{"IronSource"};

    Callback onRewardVideoFailed;
    Callback onRewardVideoWatched;
    Callback onIntertitialFailed;
    Callback onIntertitialWatched;

    static constexpr int NumberRetryIntertitial = 3;
    // How long a video closed before it was watched waits for the network's late reward.
    static constexpr float LateRewardSeconds = 2.0f;

    // The live coordinator; null, with an error in the log, when there is none.
    static AdHelper* Instance();
    static bool CanShowInterstitial();

    void Initialize(const std::string& keyIronsource, UserPropertiesTracker* userPropertiesTracker);
    void ShowInterstitial(Callback successCallback, Callback failCallback, ClickShowAdsType clickShowAdsType);
    void ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed);
    // `type` is not used: every banner is 350 by 100.
    void ShowBannerAds(const AdsBannerSize& type, AdsBannerPosition position, Callback onWatched,
                       Callback onFailed);
    void ShowBannerAdsPlacement(const AdsBannerSize& type, AdsBannerPosition position,
                                const std::string& placement, Callback onWatched, Callback onFailed);
    void HideBannerAds();
    void DestroyBannerAds() {}
    // A banner can be asked for: the first rewarded-video provider has its banner unit set up.
    bool IsBannerReady();

    bool RewardVideoAvailable() const;
    int RewardVideoProviderCount() const { return static_cast<int>(rewardVideoProviders.size()); }
    bool LoadingRewardVideo() const { return openingRewardVideo; }
    // A rewarded video or an interstitial is on screen, from its opening to its close.
    bool AdOnScreen() const { return adOnScreen; }
    // A setting for callers; no request consults it.
    bool isAdsEnabled() const { return adsEnabled; }
    void SetIsAdsEnabled(bool enabled) { adsEnabled = enabled; }
    void SetNoAds(bool isNoAds) { adsEnabled = !isNoAds; }
    AdsProvider* GetAdsProvider(const std::string& name) const;
    bool IsAdsProviderInitialized(const std::string& name) const;
    void SkipNextInterstitialTrigger() { skipNextInterstitial = true; }
    bool skipsNextInterstitial() const { return skipNextInterstitial; }
    // Asks the first interstitial provider to show, with no time-out, callbacks or tracking.
    void TestInterstitial();

    // Provider-event handlers that others may call.
    void OnInterstitialShowSuccess();
    void OnInterstitialShowFailed();
    void OnRewardVideoClicked();

    // Ad event tracking.
    void EventFullAds_Enter();
    void EventFullAds_Click();
    void EventFullAds_Request();
    void EventFullAds_User_All_Show();
    void EventFullAds_Request_Finish();
    void EventFullAds_Request_Fail(const std::string& error);
    void EventFullAds_Show(ClickShowAdsType clickShowAdsType);
    void EventFullAds_Finish(ClickShowAdsType clickShowAdsType);
    void EventFullAds_Fail_Load();
    void EventVideoAds_Enter();
    void EventVideoAds_Click(RewardType rewardType);
    void EventVideoAds_Show(RewardType rewardType, ClickShowAdsType clickShowAdsType);
    void EventVideoAds_End();
    void EventVideoAds_Finish(RewardType rewardType, ClickShowAdsType clickShowAdsType);
    void EventVideoAds_Fail_Load();
    void EventBannerAds_Show();
    void EventBannerAds_Click();
    static std::string ConvertTypeReward(RewardType rewardType);
    static std::string ConvertTypeClick(ClickShowAdsType clickShowAdsType);

    void Awake() override;
    void OnApplicationPause(bool paused) override;

private:
    // What binds callbacks to their request.
    struct Request {
        bool current = true;
        bool answered = false;  // a rewarded request: its reward or its failure reached the caller
    };

    void Attach(AdsProvider::AdsEvent& event, void (AdHelper::*handler)());
    // Sends one ad event to analytics (never to AppsFlyer); `data` may be null.
    static void SendAdEvent(const char* name, const Sdk::AnalyticEventData* data);
    const Sdk::AnalyticEventData* VideoAdParams(RewardType rewardType, ClickShowAdsType kind);
    void OnAdsProviderInitialized();
    void OnInterstitialRequest();
    void OnInterstitialFailed();
    void OnInterstitialRequestSuccess();
    void OnInterstitialClosed();
    void OnInterstitialRewareded();
    void OnInterstitialClicked();
    void OnRewardVideoOpened();
    void OnRewardVideoClosed();
    void OnRewardedVideoAvailabilityChanged();
    void OnRewardedVideoAdStarted();
    void OnRewardedVideoAdEnded();
    void OnRewardVideoWatched();
    void OnRewardedVideoAdShowFailed();
    void OnBannerOpen() {}
    void OnBannerWatched();
    void OnBannerAdLoaded();
    void OnBannerAdClicked();
    void OnBannerAdLoadFailed();
    void OnBannerAdLeftAppApplication() {}
    void OnBannerAdScreenDismissed() {}
    void OnBannerAdScreenPresented() {}

    void OpenRewardVideoFromFirstProvider();
    void FallBackToInterstitial();
    void ShowBanner(AdsBannerPosition position, const std::string* placement, Callback onWatched,
                    Callback onFailed);
    Engine::Routine TimeOutIntertitial();
    Engine::Routine TimeOutRewardAds(int generation);
    Engine::Routine LoadingRewardVideoWait();
    Engine::Routine LateRewardWait();

    bool adsEnabled = false;
    std::map<std::string, std::shared_ptr<AdsProvider>> adsProvidersMap;
    int nInitializedAdsProviders = 0;
    std::vector<std::shared_ptr<AdsProvider>> interstitialProviders;
    int iInterstitalProvider = 0;
    std::vector<std::shared_ptr<AdsProvider>> rewardVideoProviders;
    int iRewardVideoProvider = 0;
    RewardType typeReward = RewardType::Ruby;
    bool openingRewardVideo = false;
    bool videoWatched = false;  // the network reported the current video's end or its reward
    bool adOnScreen = false;
    int indexTimeout = 0;
    ClickShowAdsType clickShowAdsType = ClickShowAdsType::RewardVideoAds;
    Callback onBannerFailed;
    Callback onBannerWatched;
    bool skipNextInterstitial = false;
    Engine::Coroutine TimeOutIntertitialRoutine;
    Engine::Coroutine TimeOutRewardAdsRoutine;
    Engine::Coroutine loadingRewardVideoRoutine;
    Engine::Coroutine lateRewardRoutine;
    static inline Engine::Ref<AdHelper> instance;
    bool initialized = false;
    int indexIntertitialAdsRetry = 0;
    Sdk::AnalyticEventData allParamsDics = [] {
        Sdk::AnalyticEventData params;
        params.reserve(3);
        return params;
    }();
    std::shared_ptr<Request> rewardRequest;
    int rewardRequests = 0;  // rewarded requests stored in this run
    std::shared_ptr<Request> interstitialRequest;
};

}  // namespace Quorvale::Utils
