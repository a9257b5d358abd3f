/*
 * Coordinates the ad providers from activation to the completion of each request. Initialize
 * builds the providers and asks for the advertising id; the answer sends the activation text to
 * the first provider, then attaches the event handlers and starts the providers' own
 * initialization. A show request stores its callback before it calls the first provider. Results
 * arrive either as event texts in LogEvent or as provider events, and both routes end in the same
 * handlers, which empty the stored callback as they call it.
 */
#include "crosspromo/InHouseCrossPromotionHelper.h"

#include <algorithm>
#include <utility>

#include "crosspromo/ActivationText.h"
#include "crosspromo/IPManager.h"
#include "crosspromo/InHouseCrossPromotionAndroid.h"
#include "crosspromo/InHouseEventCallback.h"
#include "crosspromo/InHouseEventParser.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AndroidMessenger.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Event.h"
#include "engine/ui/Text.h"

namespace Quorvale::CrossPromotion {

namespace {

// Has to match the entry in `adsProviders` letter for letter, as it is both searched for there and
// used as the map key. It differs in case from the provider's Name(), "CrossPromotion", so
// GetAdsProvider finds nothing under that name.
constexpr const char* kCrossPromotionKey = "Crosspromotion";

using Handler = void (InHouseCrossPromotionHelper::*)();
using ProviderEvent = Event<> InHouseCrossPromotionProvider::*;
using Helper = InHouseCrossPromotionHelper;
using Provider = InHouseCrossPromotionProvider;

// Every provider event with the coordinator's handler of the same name, in the contract's order.
constexpr std::pair<ProviderEvent, Handler> kHandlers[] = {
    {&Provider::OnInitIntertitialAds, &Helper::OnInitIntertitialAds},
    {&Provider::OnInterstitialRequest, &Helper::OnInterstitialRequest},
    {&Provider::OnInterstitialRequestFailed, &Helper::OnInterstitialRequestFailed},
    {&Provider::OnInterstitialRequestSuccess, &Helper::OnInterstitialRequestSuccess},
    {&Provider::OnInterstitialShowSuccess, &Helper::OnInterstitialShowSuccess},
    {&Provider::OnInterstitialClosed, &Helper::OnInterstitialClosed},
    {&Provider::OnInterstitialEnd, &Helper::OnInterstitialEnd},
    {&Provider::OnInterstitialClicked, &Helper::OnInterstitialClicked},
    {&Provider::OnInitRewardAds, &Helper::OnInitRewardAds},
    {&Provider::OnRewardVideoRequest, &Helper::OnRewardVideoRequest},
    {&Provider::OnRewardVideoShowSuccess, &Helper::OnRewardVideoShowSuccess},
    {&Provider::OnRewardVideoClosed, &Helper::OnRewardVideoClosed},
    {&Provider::OnRewardedVideoAdsRequestSuccess, &Helper::OnRewardedVideoAdsRequestSuccess},
    {&Provider::OnRewardedVideoAdEnded, &Helper::OnRewardedVideoAdEnded},
    {&Provider::OnRewardedVideoAdRequestFailed, &Helper::OnRewardedVideoAdRequestFailed},
    {&Provider::OnRewardedVideoAdClicked, &Helper::OnRewardedVideoAdClicked},
};

// Takes the held callback out before calling it, so that a callback asking for the next ad keeps that
// request's callback.
void Complete(std::function<void(bool)>& held, bool watched) {
    if (auto callback = std::exchange(held, nullptr)) callback(watched);
}

// An error completes the held callback with false after an error line; with nothing held it is ignored.
void Fail(std::function<void(bool)>& held, const std::string& msg) {
    if (!held) return;
    Engine::Debug::LogError("ad request failed to load: " + InHouseEventParser::Printable(msg));
    Complete(held, false);
}

}  // namespace

// Registers under the object and method names that the plug-in addresses, so its event texts reach
// LogEvent.
void InHouseCrossPromotionHelper::Awake() {
    Engine::AndroidMessenger::AddReceiver(*this, std::string(kReceiverName), "LogEvent",
                                          [this](const std::string& text) { LogEvent(text); });
}

void InHouseCrossPromotionHelper::Start() {
    Engine::DontDestroyOnLoad(gameObject());
}

void InHouseCrossPromotionHelper::OnApplicationPause(bool paused) {
    for (auto& [name, provider] : adsProvidersMap) provider->OnApplicationPaused(paused);
}

void InHouseCrossPromotionHelper::Initialize() {
    // The providers are built before the id is requested, because OnAdvertisingId drops an answer
    // that finds no provider.
    ActiveCPro();
    // The answer comes through a callback, so it goes by a Ref that is tested first, not by a bare
    // `this`.
    Engine::Ref<InHouseCrossPromotionHelper> self(this);
    Engine::Application::RequestAdvertisingIdentifierAsync(
        [self](const std::string& id, bool /*trackingEnabled*/, const std::string& /*error*/) {
            if (self) self->OnAdvertisingId(id);
        });
}

void InHouseCrossPromotionHelper::ActiveCPro() {
    if (initialized) return;
    initialized = true;
    // A map filled beforehand is kept, and `interstitialProviders` then stays as it is.
    if (!adsProvidersMap.empty()) return;
    if (std::find(adsProviders.begin(), adsProviders.end(), kCrossPromotionKey) != adsProviders.end())
        adsProvidersMap[kCrossPromotionKey] = std::make_unique<InHouseCrossPromotionAndroid>(*this);
    // Names without a provider are skipped: {"Other", "Crosspromotion"} gives a list of one. The
    // pointers are borrowed from the map's unique_ptrs, so a map entry must not be erased or
    // replaced while this list is in use.
    for (const auto& name : adsProviders)
        if (auto* provider = GetAdsProvider(name)) interstitialProviders.push_back(provider);
}

void InHouseCrossPromotionHelper::OnAdvertisingId(const std::string& id) {
    // Stored first, since ActivationValues reads it from the member and the provider's Initialize
    // later fetches it through GetAdsId.
    advertisingId = id;
    // Without an id there is no activation, no handler is attached and no provider is initialized.
    if (advertisingId.empty() || interstitialProviders.empty()) return;
    // A failed address lookup or plug-in call ends the activation here; the answer's caller logs it.
    auto values = ActivationValues();
    std::string text = ActivationText::Join(values);
    // The text for the plug-in is already joined, so blanking the key affects the log line alone.
    // The index must stay that of GetSecretKey() in ActivationValues, 4 counting from zero; if the
    // two drift apart, another field is blanked and the key is logged.
    values[ActivationText::kSecretKeyField].clear();
    Engine::Debug::Log("[CrossPromotion: ] params 2 " + ActivationText::Join(values));
    interstitialProviders.front()->ActiveEngine(text);
    // Reached only if ActiveEngine returns; when it throws, the handlers stay unattached and the
    // providers' routines are not started.
    ActiveEventAction();
}

std::vector<std::string> InHouseCrossPromotionHelper::ActivationValues() const {
    using Engine::Application;
    using Engine::SystemInfo;
    // Twelve values whose meaning lies in their position, so a new or moved one changes what the
    // receiver reads. Braces evaluate from left to right: the address lookup, which can throw,
    // comes last.
    return {advertisingId,
            Application::identifier(),
            Application::version(),
            Application::productName(),
            GetSecretKey(),
            isShowLog ? "True" : "False",
            SystemInfo::deviceModel(),
            SystemInfo::deviceName(),
            std::string(Engine::ToString(SystemInfo::deviceType())),
            SystemInfo::operatingSystem(),
            std::string(Engine::ToString(Application::systemLanguage())),
            IPManager::GetLocalIPAddress()};
}

// Connects each provider's sixteen events to the handlers in kHandlers, then starts its
// initialization.
void InHouseCrossPromotionHelper::ActiveEventAction() {
    Engine::Ref<InHouseCrossPromotionHelper> self(this);
    for (auto& [name, provider] : adsProvidersMap) {
        // `event` and `handler` are member pointers, applied to the provider and to this object in
        // turn. The handler is copied into the listener, which outlives the loop.
        for (auto [event, handler] : kHandlers)
            ((*provider).*event).AddListener([self, handler = handler] {
                if (self) (self.get()->*handler)();
            });
        // Started after the listeners are in place, so events raised during initialization are
        // heard.
        StartCoroutine(provider->Initialize());
    }
}

// Tests only that a provider exists, not that it is ready. The callback is taken by reference and
// not moved from, so on success the caller can still store it.
InHouseCrossPromotionProvider* InHouseCrossPromotionHelper::ShowingProvider(
    std::string_view what, const std::function<void(bool)>& onComplete) {
    if (!interstitialProviders.empty()) return interstitialProviders.front();
    Engine::Debug::LogWarning("[CrossPromotion: ] no provider to show " + std::string(what) +
                              ": Initialize has not run");
    if (onComplete) onComplete(false);
    return nullptr;
}

void InHouseCrossPromotionHelper::ShowIntertitialAds(std::function<void(bool)> onComplete) {
    auto* provider = ShowingProvider("an interstitial", onComplete);
    if (!provider) return;
    // Stored before the show call, so that an event raised during the call finds it. A callback
    // still held from an earlier request is dropped without being called.
    OnIntertitialClosedEvent = std::move(onComplete);
    provider->ShowInterstitial();
}

void InHouseCrossPromotionHelper::ShowRewardVideoAds(std::function<void(bool)> onComplete) {
    auto* provider = ShowingProvider("a reward video", onComplete);
    if (!provider) return;
    OnRewardVideoClosedEvent = std::move(onComplete);
    provider->ShowRewardVideo();
}

void InHouseCrossPromotionHelper::ShowRewardBannerAds(std::function<void(bool)> onComplete) {
    auto* provider = ShowingProvider("a banner", onComplete);
    if (!provider) return;
    OnBannerClosedEvent = std::move(onComplete);
    provider->ShowBanner();
}

void InHouseCrossPromotionHelper::LogEvent(const std::string& eventData) {
    using Text = InHouseEventCallback;
    if (auto fault = InHouseEventParser::Check(eventData); fault != InHouseEventParser::Fault::None) {
        Engine::Debug::LogWarning(InHouseEventParser::Describe(fault, eventData));
        return;
    }
    // Error texts carry a message, so they are searched for instead of compared: "fullads_error:
    // no fill" reaches OnInterstitialError with the whole text. The other texts must match
    // exactly.
    auto contains = [&](std::string_view text) { return eventData.find(text) != std::string::npos; };
    // Leaves held callbacks alone; only the end, close and error texts complete them.
    if (eventData == Text::Cpro_init_fail)
        Engine::Debug::LogWarning("[CrossPromotion: ] the plug-in failed to initialize");
    if (eventData == Text::videoads_init) OnRewardVideoInitEvent.Invoke();
    if (eventData == Text::videoads_end) OnRewardedVideoAdEnded();
    if (eventData == Text::videoads_close) OnRewardVideoClosed();
    if (contains(Text::videoads_error)) OnRewardVideoError(eventData);
    if (eventData == Text::fullads_init) OnIntertitialInitEvent.Invoke();
    if (eventData == Text::fullads_end) OnInterstitialEnd();
    if (eventData == Text::fullads_close) OnInterstitialClosed();
    if (contains(Text::fullads_error)) OnInterstitialError(eventData);
}

// Every platform other than IPhonePlayer gets the Android key.
const std::string& InHouseCrossPromotionHelper::GetSecretKey() const {
    return Engine::Application::platform() == Engine::RuntimePlatform::IPhonePlayer ? iosSecretKey
                                                                                    : androidSecretKey;
}

InHouseCrossPromotionProvider* InHouseCrossPromotionHelper::GetAdsProvider(const std::string& name) const {
    // find, unlike operator[], adds no null entry for an unknown name. The map keeps ownership of
    // the result.
    auto found = adsProvidersMap.find(name);
    return found == adsProvidersMap.end() ? nullptr : found->second.get();
}

// False for an unknown name. The Android provider answers true once its Initialize has passed the
// plug-in calls, even if they threw.
bool InHouseCrossPromotionHelper::IsAdsProviderInitialized(const std::string& name) const {
    auto* provider = GetAdsProvider(name);
    return provider && provider->IsInterstitialReady();
}

void InHouseCrossPromotionHelper::OnInitIntertitialAds() {
    OnIntertitialInitEvent.Invoke();
}

void InHouseCrossPromotionHelper::OnInitRewardAds() {
    OnRewardVideoInitEvent.Invoke();
}

void InHouseCrossPromotionHelper::OnInterstitialClosed() {
    Complete(OnIntertitialClosedEvent, true);
}

// End and close share one callback: the first to arrive takes it, and the second finds nothing
// held unless a new request has stored one since.
void InHouseCrossPromotionHelper::OnInterstitialEnd() {
    Complete(OnIntertitialClosedEvent, true);
}

void InHouseCrossPromotionHelper::OnInterstitialError(const std::string& msg) {
    Fail(OnIntertitialClosedEvent, msg);
}

void InHouseCrossPromotionHelper::OnRewardedVideoAdEnded() {
    Complete(OnRewardVideoClosedEvent, true);
}

void InHouseCrossPromotionHelper::OnRewardVideoClosed() {
    Complete(OnRewardVideoClosedEvent, true);
}

void InHouseCrossPromotionHelper::OnRewardVideoError(const std::string& msg) {
    Fail(OnRewardVideoClosedEvent, msg);
}

}  // namespace Quorvale::CrossPromotion
