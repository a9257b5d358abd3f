#pragma once
#include <string>

#include "ads/AdsBannerPosition.h"
#include "ads/AdsBannerSize.h"
#include "engine/core/Routine.h"
#include "engine/ui/Event.h"

class UserPropertiesTracker;

namespace Quorvale::Utils {

// The contract of an ad network's adapter: the operations the ad coordinator calls and the events it
// listens to. Events call their handlers in the order they were added.
class AdsProvider {
public:
    using AdsEvent = Engine::UI::Event<>;

    virtual ~AdsProvider() = default;

    AdsEvent OnInitialized;
    AdsEvent OnInterstitialRequest;
    AdsEvent OnInterstitialRequestFailed;
    AdsEvent OnInterstitialRequestSuccess;
    AdsEvent OnInterstitialShowSuccess;
    AdsEvent OnInterstitialShowFailed;
    AdsEvent OnInterstitialClosed;
    AdsEvent OnInterstitialRewareded;
    AdsEvent OnInterstitialClicked;
    AdsEvent OnRewardVideoOpened;
    AdsEvent OnRewardVideoClosed;
    AdsEvent OnRewardedVideoAvailabilityChanged;
    AdsEvent OnRewardedVideoAdStarted;
    AdsEvent OnRewardedVideoAdEnded;
    AdsEvent OnRewardedVideoAdRewarded;
    AdsEvent OnRewardedVideoAdShowFailed;
    AdsEvent OnRewardedVideoAdClicked;
    AdsEvent OnBannerOpen;
    AdsEvent OnBannerWatched;
    AdsEvent OnBannerAdLoaded;
    AdsEvent OnBannerAdClicked;
    AdsEvent OnBannerAdLoadFailed;
    AdsEvent OnBannerAdLeftApplication;
    AdsEvent OnBannerAdScreenDismissed;
    AdsEvent OnBannerAdScreenPresented;

    virtual std::string Name() = 0;
    // A waiting routine for the caller to start; it raises OnInitialized once its set-up is done.
    virtual Engine::Routine Initialize(std::string keyIronsource,
                                       UserPropertiesTracker* userPropertiesTracker) = 0;
    virtual void OnApplicationPaused(bool isPaused) = 0;
    virtual void OnEnabled() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardVideo() = 0;
    virtual void ShowbannerAds(const AdsBannerSize& size, AdsBannerPosition position) = 0;
    virtual void ShowBannerAdsPlacement(const AdsBannerSize& size, AdsBannerPosition position,
                                        const std::string& placementName) = 0;
    virtual void HideBannerAds() = 0;
    virtual void DestroyBannerAds() = 0;
    // The provider can serve interstitials, rewarded videos; a banner is on screen.
    virtual bool IsInterstitialReady() = 0;
    virtual bool IsRewardVideoReady() = 0;
    virtual bool IsBannerReady() = 0;
    // A rewarded video is loaded and can be shown now.
    virtual bool IsRewardVideoAvailable() = 0;
};

}  // namespace Quorvale::Utils
