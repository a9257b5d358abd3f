#pragma once
#include <memory>
#include <string>

#include "crosspromo/InHouseCrossPromotionProvider.h"
#include "engine/core/Object.h"
#include "engine/platform/AndroidJavaClass.h"

namespace Quorvale::CrossPromotion {

class InHouseCrossPromotionHelper;

// The cross-promotion provider: the plug-in's static methods through the Android bridge. Failures of
// the plug-in's calls reach the caller, except those of the initialization, which are swallowed.
class InHouseCrossPromotionAndroid final : public InHouseCrossPromotionProvider {
public:
    static constexpr const char* NAME = "CrossPromotion";
    static constexpr const char* PackageClassName = "com.quorvale.inhouseads2.InHouseAdsPlugin";

    explicit InHouseCrossPromotionAndroid(InHouseCrossPromotionHelper& coordinator);

    bool initialized = false;
    // The handle made by the last initialization or show call.
    std::unique_ptr<Engine::AndroidJavaClass> javaClass;

    std::string Name() override { return NAME; }
    void ActiveEngine(const std::string& param) override;
    Engine::Routine Initialize() override;
    void OnApplicationPaused(bool /*isPaused*/) override {}
    void OnEnabled() override {}
    void ShowInterstitial() override;
    void ShowRewardVideo() override;
    void ShowBanner() override;
    bool IsInterstitialReady() override { return initialized; }
    bool IsRewardVideoReady() override { return initialized; }

    void SetCurrentBundleId();
    void SetCurrentAppName();
    void SetCurrentVersion();
    // Sends the same call as SetCurrentBundleId; `isShow` has no call of its own in the plug-in.
    void ActiveLog(bool isShow);

    // The bridge's own reading of the plug-in's event texts: the end and close texts only.
    void LogEvent(const std::string& eventData);
    void OnRewardVideoEndedJni();
    void OnRewardVideoClosedJni();
    void OnIntertitialEndJni();
    void OnIntertitialClosedJni();

private:
    // A fresh handle of the plug-in class, kept in `javaClass`.
    Engine::AndroidJavaClass& NewHandle();

    Engine::Ref<InHouseCrossPromotionHelper> coordinator_;
};

}  // namespace Quorvale::CrossPromotion
