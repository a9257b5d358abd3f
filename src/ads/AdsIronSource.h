#pragma once
#include <memory>
#include <string>

#include "ads/AdsProvider.h"
#include "engine/ui/Event.h"
#include "sdk/ironsource/IronSourceError.h"
#include "sdk/ironsource/IronSourcePlacement.h"

namespace Quorvale::Utils {

// The provider of the IronSource mediation network. It sets up the network's three ad units, turns
// every callback of the network into a development-log line and one of the contract's events, and
// keeps the interstitial request: it loads on demand, retries failed loads, shows as soon as a pending
// load completes and preloads the next interstitial after each one.
// Make it with std::make_shared: the network's callbacks reach it only while it is owned that way, and
// each callback keeps it alive until it returns, whatever its handlers do meanwhile.
class AdsIronSource final : public AdsProvider, public std::enable_shared_from_this<AdsIronSource> {
public:
    static constexpr const char* NAME = "IronSource";
    static constexpr int MAX_INTERSTITIAL_ATTEMPTS = 3;

    std::string Name() override { return NAME; }
    Engine::Routine Initialize(std::string keyIronsource,
                               UserPropertiesTracker* userPropertiesTracker) override;
    void OnApplicationPaused(bool isPaused) override;
    void OnEnabled() override {}
    void ShowInterstitial() override;
    void ShowRewardVideo() override;
    void ShowbannerAds(const AdsBannerSize& size, AdsBannerPosition position) override;
    void ShowBannerAdsPlacement(const AdsBannerSize& size, AdsBannerPosition position,
                                const std::string& placementName) override;
    void HideBannerAds() override;
    void DestroyBannerAds() override;
    bool IsInterstitialReady() override { return initialized; }
    bool IsRewardVideoReady() override { return initialized; }
    // The banner unit is set up, so a banner can be asked for.
    bool IsBannerReady() override { return initialized && isIniBannerAds; }
    bool IsRewardVideoAvailable() override;

    void InitInterstitialAds();
    void InitRewardVideoAds();
    void InitBannerAds();
    void RequestInterstial(bool thenShow);

    // Show the interstitial as soon as the outstanding load completes.
    bool showingInterstitial = false;

private:
    void ShowReadyInterstitial();
    void ShowBanner(const AdsBannerSize& size, AdsBannerPosition position, const std::string* placementName);

    // The network's callbacks.
    void InterstitialAdReadyEvent();
    void InterstitialAdLoadFailedEvent(IronSourceError error);
    void InterstitialAdShowSucceededEvent();
    void InterstitialAdShowFailedEvent(IronSourceError error);
    void InterstitialAdClickedEvent();
    void InterstitialAdOpenedEvent();
    void InterstitialAdClosedEvent();
    void InterstitialAdRewardedEvent();
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool available);
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent(IronSourcePlacement placement);
    void RewardedVideoAdShowFailedEvent(IronSourceError error);
    void RewardedVideoAdClickedEvent(IronSourcePlacement placement);
    void BannerAdLoadedEvent();
    void BannerAdClickedEvent();
    void BannerAdLeftApplicationEvent();
    void BannerAdScreenDismissedEvent();
    void BannerAdScreenPresentedEvent();

    // Adds a handler of this provider to a network event.
    template <class... Args>
    void Subscribe(Engine::UI::Event<Args...>& event, void (AdsIronSource::*handler)(Args...));

    std::string APP_KEY;
    bool initialized = false;
    int nInterstitialAttempts = 0;
    bool requestingInterstitial = false;
    bool isIniBannerAds = false;
    bool isInitInterstitialAds = false;
    bool isInitRewardVideoAds = false;
};

}  // namespace Quorvale::Utils
