#pragma once
#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/Event.h"

namespace Quorvale::CrossPromotion {

// An ordered list of callbacks, called in the order they were added.
template <class... Args>
using Event = Engine::UI::Event<Args...>;

// What the coordinator asks of a cross-promotion provider, and the events a provider raises.
class InHouseCrossPromotionProvider {
public:
    virtual ~InHouseCrossPromotionProvider() = default;

    Event<> OnInitIntertitialAds;
    Event<> OnInterstitialRequest;
    Event<> OnInterstitialRequestFailed;
    Event<> OnInterstitialRequestSuccess;
    Event<> OnInterstitialShowSuccess;
    Event<> OnInterstitialClosed;
    Event<> OnInterstitialEnd;
    Event<> OnInterstitialClicked;
    Event<> OnInitRewardAds;
    Event<> OnRewardVideoRequest;
    Event<> OnRewardVideoShowSuccess;
    Event<> OnRewardVideoClosed;
    Event<> OnRewardedVideoAdsRequestSuccess;
    Event<> OnRewardedVideoAdEnded;
    Event<> OnRewardedVideoAdRequestFailed;
    Event<> OnRewardedVideoAdClicked;

    virtual std::string Name() = 0;
    virtual void ActiveEngine(const std::string& parmas) = 0;
    // A routine the caller starts.
    virtual Engine::Routine Initialize() = 0;
    virtual void OnApplicationPaused(bool isPaused) = 0;
    virtual void OnEnabled() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowRewardVideo() = 0;
    virtual void ShowBanner() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual bool IsRewardVideoReady() = 0;
};

}  // namespace Quorvale::CrossPromotion
