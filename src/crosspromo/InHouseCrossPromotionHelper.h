#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "crosspromo/InHouseCrossPromotionProvider.h"
#include "utils/SingletonMono.h"

namespace Quorvale::CrossPromotion {

// The cross-promotion coordinator: activates the plug-in through its providers, shows interstitials,
// rewarded videos and banners on request, and turns the plug-in's event texts into their completion
// callbacks (true: watched, false: failed). Survives scene loads.
class InHouseCrossPromotionHelper : public Utils::SingletonMono<InHouseCrossPromotionHelper> {
public:
    // Where the plug-in addresses its event texts (method "LogEvent").
    static constexpr std::string_view kReceiverName = "InHouseCrossPromotionHelper";

    // Set in the scene.
    bool isShowLog = true;
    std::string iosSecretKey;
    std::string androidSecretKey;

    bool initialized = false;
    std::string advertisingId;
    std::vector<std::string> adsProviders{"Crosspromotion"};
    std::map<std::string, std::unique_ptr<InHouseCrossPromotionProvider>> adsProvidersMap;
    // In `adsProviders` order; the first serves every show request.
    std::vector<InHouseCrossPromotionProvider*> interstitialProviders;

    Event<> OnIntertitialInitEvent;
    Event<> OnIntertitialEndEvent;
    std::function<void(bool)> OnIntertitialClosedEvent;
    Event<> OnRewardVideoInitEvent;
    Event<> OnRewardVideoEndedEvent;
    std::function<void(bool)> OnRewardVideoClosedEvent;
    Event<> OnBannerEndedEvent;
    std::function<void(bool)> OnBannerClosedEvent;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

    void Initialize();
    // Each keeps `onComplete` until the ad completes, replacing one held from an earlier request.
    void ShowIntertitialAds(std::function<void(bool)> onComplete);
    void ShowRewardVideoAds(std::function<void(bool)> onComplete);
    void ShowRewardBannerAds(std::function<void(bool)> onComplete);
    // An event text of the plug-in.
    void LogEvent(const std::string& eventData);

    const std::string& GetAdsId() const { return advertisingId; }
    const std::string& GetSecretKey() const;
    InHouseCrossPromotionProvider* GetAdsProvider(const std::string& name) const;
    bool IsAdsProviderInitialized(const std::string& name) const;

    // Handlers of the providers' events, of the same names.
    void OnInitIntertitialAds();
    void OnInterstitialRequest() {}
    void OnInterstitialRequestFailed() {}
    void OnInterstitialRequestSuccess() {}
    void OnInterstitialShowSuccess() {}
    void OnInterstitialClosed();
    void OnInterstitialEnd();
    void OnInterstitialClicked() {}
    void OnInitRewardAds();
    void OnRewardVideoRequest() {}
    void OnRewardVideoShowSuccess() {}
    void OnRewardVideoClosed();
    void OnRewardedVideoAdsRequestSuccess() {}
    void OnRewardedVideoAdEnded();
    void OnRewardedVideoAdRequestFailed() {}
    void OnRewardedVideoAdClicked() {}
    void OnInitFail() {}
    void OnRewardVideoError(const std::string& msg);
    void OnInterstitialError(const std::string& msg);

private:
    void ActiveCPro();
    void OnAdvertisingId(const std::string& id);
    // The activation text's values, in their order.
    std::vector<std::string> ActivationValues() const;
    void ActiveEventAction();
    // The first provider, or none with a warning and `onComplete(false)` (a show before Initialize).
    InHouseCrossPromotionProvider* ShowingProvider(std::string_view what,
                                                   const std::function<void(bool)>& onComplete);
};

}  // namespace Quorvale::CrossPromotion
