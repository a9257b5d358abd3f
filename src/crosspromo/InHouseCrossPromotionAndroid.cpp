/*
 * Drives the advertising plug-in from C++ by calling static methods of its Java class.
 * Initialization hands over the advertising id and the secret key held by the coordinator; the
 * show calls then ask for an ad and return without its outcome. A text given to LogEvent is
 * checked, matched and raised as a provider event, and the coordinator's listeners on that event
 * complete the callback it holds. Both readiness queries answer with `initialized`.
 */
#include "crosspromo/InHouseCrossPromotionAndroid.h"

#include "crosspromo/ActivationText.h"
#include "crosspromo/InHouseCrossPromotionHelper.h"
#include "crosspromo/InHouseEventCallback.h"
#include "crosspromo/InHouseEventParser.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/platform/AndroidJavaClass.h"
#include "engine/ui/Text.h"

namespace Quorvale::CrossPromotion {

InHouseCrossPromotionAndroid::InHouseCrossPromotionAndroid(InHouseCrossPromotionHelper& coordinator)
    : coordinator_(coordinator) {}

// The new handle is built before it replaces the old one, so a constructor that throws leaves
// `javaClass` as it was. The returned reference is good until the next call, which destroys the
// handle behind it.
Engine::AndroidJavaClass& InHouseCrossPromotionAndroid::NewHandle() {
    javaClass = std::make_unique<Engine::AndroidJavaClass>(PackageClassName);
    return *javaClass;
}

void InHouseCrossPromotionAndroid::ActiveEngine(const std::string& param) {
    // The key is fetched for the log line only; the plug-in receives `param` as it came.
    std::string secretKey = coordinator_ ? coordinator_->GetSecretKey() : std::string();
    Engine::Debug::Log("[CrossPromotion: ] ActiveEngine " + ActivationText::Redact(param, secretKey));
    Engine::AndroidJavaClass(PackageClassName).CallStatic<int>("ActiveEngine", param);
}

Engine::Routine InHouseCrossPromotionAndroid::Initialize() {
    Engine::Debug::Log("[CrossPromotion: ] Init 0 ");
    initialized = false;
    try {
        Engine::Debug::Log("[CrossPromotion: ] Init ");
        auto& plugin = NewHandle();
        // The coordinator stores the advertising id before it starts this routine, so GetAdsId
        // already has it here.
        plugin.CallStatic("SetAdsId", coordinator_ ? coordinator_->GetAdsId() : std::string());
        plugin.CallStatic("InitialAds", coordinator_ ? coordinator_->GetSecretKey() : std::string());
    } catch (const std::exception& e) {
        // The provider counts as ready either way; the plug-in reports what it could not do as events.
        Engine::Debug::LogWarning(std::string("[CrossPromotion: ] Init failed: ") + e.what());
    }
    OnEnabled();
    // Set ahead of the wait, so the readiness queries answer true during the routine's last
    // second.
    initialized = true;
    co_await Engine::WaitForSeconds{1.0f};
}

void InHouseCrossPromotionAndroid::ShowInterstitial() {
    Engine::Debug::Log("[CrossPromotion: ] show intertitial ads ");
    NewHandle().CallStatic("ShowIntertitialAds");
}

void InHouseCrossPromotionAndroid::ShowRewardVideo() {
    Engine::Debug::Log("[CrossPromotion: ] show reward video ads ");
    NewHandle().CallStatic("ShowRewardAds");
}

void InHouseCrossPromotionAndroid::ShowBanner() {
    Engine::Debug::Log("[CrossPromotion: ] show banner ads ");
    NewHandle().CallStatic("ShowBannerAds");
}

void InHouseCrossPromotionAndroid::SetCurrentBundleId() {
    // The identifier is sent with a semicolon after it: "a.b" goes out as "a.b;".
    Engine::AndroidJavaClass(PackageClassName)
        .CallStatic("SetCurrentBundleId", Engine::Application::identifier() + ";");
}

void InHouseCrossPromotionAndroid::SetCurrentAppName() {
    Engine::AndroidJavaClass(PackageClassName)
        .CallStatic("SetCurrentAppName", Engine::Application::productName());
}

void InHouseCrossPromotionAndroid::SetCurrentVersion() {
    Engine::AndroidJavaClass(PackageClassName)
        .CallStatic("SetCurrentVersion", Engine::Application::version());
}

void InHouseCrossPromotionAndroid::ActiveLog(bool /*isShow*/) {
    SetCurrentBundleId();
}

void InHouseCrossPromotionAndroid::LogEvent(const std::string& eventData) {
    using Text = InHouseEventCallback;
    if (auto fault = InHouseEventParser::Check(eventData); fault != InHouseEventParser::Fault::None) {
        Engine::Debug::LogWarning(InHouseEventParser::Describe(fault, eventData));
        return;
    }
    Engine::Debug::Log("[CrossPromotion: ] callback from Android " +
                       InHouseEventParser::Printable(eventData));
    // Whole texts are compared, so at most one of these lines matches: "videoads_end" raises
    // OnRewardedVideoAdEnded and nothing else. A known text with no line here, such as
    // "fullads_show", is logged and goes no further.
    if (eventData == Text::videoads_end) OnRewardVideoEndedJni();
    if (eventData == Text::videoads_close) OnRewardVideoClosedJni();
    if (eventData == Text::fullads_end) OnIntertitialEndJni();
    if (eventData == Text::fullads_close) OnIntertitialClosedJni();
}

void InHouseCrossPromotionAndroid::OnRewardVideoEndedJni() {
    Engine::Debug::Log("[CrossPromotion: ] OnRewardVideoEndedJni");
    OnRewardedVideoAdEnded.Invoke();
}

void InHouseCrossPromotionAndroid::OnRewardVideoClosedJni() {
    Engine::Debug::Log("[CrossPromotion: ] OnRewardVideoClosedJni");
    OnRewardVideoClosed.Invoke();
}

void InHouseCrossPromotionAndroid::OnIntertitialEndJni() {
    Engine::Debug::Log("[CrossPromotion: ] OnIntertitialEndJni");
    OnInterstitialEnd.Invoke();
}

void InHouseCrossPromotionAndroid::OnIntertitialClosedJni() {
    Engine::Debug::Log("[CrossPromotion: ] OnIntertitialClosedJni");
    OnInterstitialClosed.Invoke();
}

}  // namespace Quorvale::CrossPromotion
