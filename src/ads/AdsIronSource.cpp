/*
 * Drives the IronSource SDK on behalf of the ad coordinator: calls go down to the network's agent,
 * and its answers come back as callbacks that are logged and passed on as provider events. Set-up
 * runs as a coroutine that prepares the ad units, announces itself, and then preloads an
 * interstitial after a pause. Two flags and an attempt counter carry an interstitial from load to
 * show, and the load callbacks move them on. Rewarded videos and banners keep no such request
 * state here; a show that cannot start is reported through a failure event.
 */
#include "ads/AdsIronSource.h"

#include <exception>

#include "ads/AdsLog.h"
#include "engine/core/Debug.h"
#include "engine/core/LogType.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Event.h"
#include "engine/ui/Text.h"
#include "sdk/ironsource/IronSource.h"
#include "sdk/ironsource/IronSourceAdUnits.h"
#include "sdk/ironsource/IronSourceAgent.h"
#include "sdk/ironsource/IronSourceConfig.h"
#include "sdk/ironsource/IronSourceEvents.h"
#include "services/Development.h"
#include "services/UserPropertiesTracker.h"
#include "services/startup/GameInitialManager.h"

namespace Quorvale::Utils {

namespace {

using AdsLog::Log;
using AdsLog::Text;

// Code 7 with the description "no fill" becomes "7, description : no fill", ready to follow the
// "code:" that ends each log prefix.
std::string Describe(const IronSourceError& error) {
    return std::to_string(error.getCode()) + ", description : " + error.getDescription();
}

// The build settings start-up read; their defaults where there is no start-up (a provider on its own).
const InitialSettingData& BuildSettings() {
    // Static, so the returned reference stays valid after the call when no start-up object or no
    // settings are found.
    static const InitialSettingData defaults;
    // The lookup is repeated on every call and nothing is cached, so two checks made at different
    // moments can see different settings.
    auto* startUp = Engine::FindObjectOfType<GameInitialManager>(true);
    const InitialSettingData* read = startUp ? startUp->InitSettingData() : nullptr;
    return read ? *read : defaults;
}

bool IsBannerActive() {
    return BuildSettings().is_banner_active;
}

bool IsIntertitialRewardActive() {
    return BuildSettings().is_intertitial_reward_active;
}

}  // namespace

template <class... Args>
void AdsIronSource::Subscribe(Engine::UI::Event<Args...>& event, void (AdsIronSource::*handler)(Args...)) {
    // The listener holds only a weak pointer, so the network's events, which are singletons, do
    // not keep the provider alive. Locking it gives a strong reference for the length of the
    // handler; once the provider is gone the listener does nothing, and so it need not be removed.
    event.AddListener([self = weak_from_this(), handler](Args... args) {
        if (auto provider = self.lock()) (provider.get()->*handler)(args...);
    });
}

Engine::Routine AdsIronSource::Initialize(std::string keyIronsource,
                                          UserPropertiesTracker* userPropertiesTracker) {
    // Held in the coroutine's frame, this keeps the provider alive across the waits below, where
    // its members are used again. The key is taken by value for a similar reason: the frame owns
    // its own copy.
    auto keepAlive = weak_from_this().lock();
    APP_KEY = std::move(keyIronsource);
    Development::Log("Ads - Initializing IronSource:", Engine::LogType::Warning);
    initialized = false;
    try {
        IronSourceAgent& agent = IronSource::Agent();
        IronSourceConfig::Instance().setClientSideCallbacks(true);
        std::string advertiserId = agent.getAdvertiserId();
        Log("Ads - IronSource Advertiser Id : " + advertiserId);
        Log("Ads - IronSource validateIntegration");
        agent.validateIntegration();
        Log("Ads - IronSource plugin version " + IronSource::pluginVersion());
        Log("Ads - IronSource Init");
        agent.setUserId(advertiserId);
        InitInterstitialAds();
        if (IsBannerActive()) InitBannerAds();
        // With this setting on, the rewarded unit is left for the end of the routine, after the
        // interstitial preload.
        if (IsIntertitialRewardActive())
            Engine::Debug::Log("Ads init notthing");
        else
            InitRewardVideoAds();
        OnEnabled();
        // Reached only when no step above threw. The readiness answers in the header depend on
        // this flag, so a failed set-up leaves them false.
        initialized = true;
        // The argument only decides whether the id is recorded; the tracker that receives it is
        // the live instance, looked up again here.
        if (userPropertiesTracker)
            if (UserPropertiesTracker* tracker = UserPropertiesTracker::Instance())
                tracker->SetUID(advertiserId);
    } catch (const std::exception& e) {
        Development::Log(std::string("Ads - IronSource set-up failed: ") + e.what(),
                         Engine::LogType::Warning);
    }
    // Raised after a failed set-up too, so listeners must ask the readiness methods whether the
    // provider can be used.
    OnInitialized.Invoke();

    // The coroutine suspends here, so listeners of OnInitialized have run before the first
    // interstitial load starts.
    co_await Engine::WaitForSeconds{1.0f};
    try {
        RequestInterstial(false);
    } catch (const std::exception& e) {
        Development::Log(std::string("Ads - IronSource preload failed: ") + e.what(),
                         Engine::LogType::Warning);
    }
    if (!IsIntertitialRewardActive()) co_return;
    co_await Engine::WaitForSeconds{1.0f};
    // With the setting on, this runs about two seconds after OnInitialized: one second before the
    // preload and one after it.
    InitRewardVideoAds();
}

void AdsIronSource::InitInterstitialAds() {
    // The flag makes a repeated call harmless. Without it each handler would be subscribed twice,
    // and a single failed load would count as two attempts.
    if (isInitInterstitialAds) return;
    isInitInterstitialAds = true;
    IronSource::Agent().init(APP_KEY, {IronSourceAdUnits::INTERSTITIAL});
    IronSourceEvents& events = IronSourceEvents::Instance();
    Subscribe(events.onInterstitialAdReadyEvent, &AdsIronSource::InterstitialAdReadyEvent);
    Subscribe(events.onInterstitialAdLoadFailedEvent, &AdsIronSource::InterstitialAdLoadFailedEvent);
    Subscribe(events.onInterstitialAdShowSucceededEvent, &AdsIronSource::InterstitialAdShowSucceededEvent);
    Subscribe(events.onInterstitialAdShowFailedEvent, &AdsIronSource::InterstitialAdShowFailedEvent);
    Subscribe(events.onInterstitialAdClickedEvent, &AdsIronSource::InterstitialAdClickedEvent);
    Subscribe(events.onInterstitialAdOpenedEvent, &AdsIronSource::InterstitialAdOpenedEvent);
    Subscribe(events.onInterstitialAdClosedEvent, &AdsIronSource::InterstitialAdClosedEvent);
    Subscribe(events.onInterstitialAdRewardedEvent, &AdsIronSource::InterstitialAdRewardedEvent);
}

void AdsIronSource::InitRewardVideoAds() {
    // As with interstitials, one set-up only; a second subscription would pass each reward on
    // twice.
    if (isInitRewardVideoAds) return;
    isInitRewardVideoAds = true;
    IronSource::Agent().init(APP_KEY, {IronSourceAdUnits::REWARDED_VIDEO});
    IronSourceEvents& events = IronSourceEvents::Instance();
    Subscribe(events.onRewardedVideoAdOpenedEvent, &AdsIronSource::RewardedVideoAdOpenedEvent);
    Subscribe(events.onRewardedVideoAdClosedEvent, &AdsIronSource::RewardedVideoAdClosedEvent);
    Subscribe(events.onRewardedVideoAvailabilityChangedEvent,
              &AdsIronSource::RewardedVideoAvailabilityChangedEvent);
    Subscribe(events.onRewardedVideoAdStartedEvent, &AdsIronSource::RewardedVideoAdStartedEvent);
    Subscribe(events.onRewardedVideoAdEndedEvent, &AdsIronSource::RewardedVideoAdEndedEvent);
    Subscribe(events.onRewardedVideoAdRewardedEvent, &AdsIronSource::RewardedVideoAdRewardedEvent);
    Subscribe(events.onRewardedVideoAdShowFailedEvent, &AdsIronSource::RewardedVideoAdShowFailedEvent);
    Subscribe(events.onRewardedVideoAdClickedEvent, &AdsIronSource::RewardedVideoAdClickedEvent);
}

void AdsIronSource::InitBannerAds() {
    // The setting is checked here as well as in Initialize, because this method is public and can
    // be called directly. The flag set next is also half of what IsBannerReady reports.
    if (!IsBannerActive() || isIniBannerAds) return;
    isIniBannerAds = true;
    IronSource::Agent().init(APP_KEY, {IronSourceAdUnits::BANNER});
    IronSourceEvents& events = IronSourceEvents::Instance();
    Subscribe(events.onBannerAdLoadedEvent, &AdsIronSource::BannerAdLoadedEvent);
    Subscribe(events.onBannerAdClickedEvent, &AdsIronSource::BannerAdClickedEvent);
    Subscribe(events.onBannerAdLeftApplicationEvent, &AdsIronSource::BannerAdLeftApplicationEvent);
    Subscribe(events.onBannerAdScreenDismissedEvent, &AdsIronSource::BannerAdScreenDismissedEvent);
    Subscribe(events.onBannerAdScreenPresentedEvent, &AdsIronSource::BannerAdScreenPresentedEvent);
}

void AdsIronSource::OnApplicationPaused(bool isPaused) {
    try {
        IronSource::Agent().onApplicationPause(isPaused);
    } catch (const std::exception&) {
        // The network keeps running as it was; nothing to do about it here.
    }
}

// ---- Interstitials

void AdsIronSource::ShowInterstitial() {
    // A call made now starts nothing and raises no event; the outstanding load keeps the choice to
    // show or not that it was started with.
    if (showingInterstitial || requestingInterstitial) return;  // a load is outstanding
    if (IronSource::Agent().isInterstitialReady())
        ShowReadyInterstitial();
    else
        RequestInterstial(true);
}

void AdsIronSource::ShowReadyInterstitial() {
    // Cleared before the show, so that the ready event of a later preload does not put an ad on
    // screen by itself and the guard in ShowInterstitial opens again.
    showingInterstitial = false;
    try {
        IronSource::Agent().showInterstitial();
    } catch (const std::exception&) {
        // A throw from the SDK is turned into a failure event, and the return skips the event
        // below.
        OnInterstitialRequestFailed.Invoke();
        return;
    }
    OnInterstitialClicked.Invoke();
}

void AdsIronSource::RequestInterstial(bool thenShow) {
    // Each new request starts with a full set of attempts. Passing false for thenShow makes it a
    // preload: the ad is loaded and then waits for ShowInterstitial to find it ready.
    nInterstitialAttempts = 0;
    showingInterstitial = thenShow;
    requestingInterstitial = true;
    IronSource::Agent().loadInterstitial();
}

void AdsIronSource::InterstitialAdReadyEvent() {
    Log("Ads - IronSource interstitial ready");
    // Cleared before any event is raised, so a listener that asks for an interstitial from its
    // handler is not turned away as if the load were still running.
    requestingInterstitial = false;
    if (showingInterstitial) ShowReadyInterstitial();
    OnInterstitialRequestSuccess.Invoke();
}

void AdsIronSource::InterstitialAdLoadFailedEvent(IronSourceError error) {
    Log("Ads - IronSource interstitial not loaded, code: " + Describe(error));
    ++nInterstitialAttempts;
    // With a maximum of 3, the first and second failures load again and the third gives up and
    // clears both flags, which lets a later call start afresh. During the retries the flags stay
    // set, so a pending show survives them.
    if (nInterstitialAttempts >= MAX_INTERSTITIAL_ATTEMPTS) {
        showingInterstitial = false;
        requestingInterstitial = false;
    } else {
        IronSource::Agent().loadInterstitial();
    }
    // Raised for each failed load and not just the last, so one request that uses up its attempts
    // gives listeners three failures.
    OnInterstitialRequestFailed.Invoke();
}

void AdsIronSource::InterstitialAdShowSucceededEvent() {
    Log("Ads - IronSource interstitial shown");
    OnInterstitialShowSuccess.Invoke();
}

void AdsIronSource::InterstitialAdShowFailedEvent(IronSourceError error) {
    Log("Ads - IronSource interstitial not shown, code :  " + Describe(error));
    OnInterstitialRequestFailed.Invoke();
    // Loads a replacement without showing it, with the attempt count back at zero.
    RequestInterstial(false);
}

void AdsIronSource::InterstitialAdClickedEvent() {
    Log("Ads - IronSource interstitial clicked");
    OnInterstitialClicked.Invoke();
}

void AdsIronSource::InterstitialAdOpenedEvent() {
    // Only logged: listeners learn of a shown interstitial from the separate show-succeeded
    // callback.
    Log("Ads - IronSource interstitial opened");
}

void AdsIronSource::InterstitialAdClosedEvent() {
    Log("Ads - IronSource interstitial closed");
    OnInterstitialClosed.Invoke();
    // Listeners hear of the close first, then the next ad is loaded, so that a later request can
    // show it without waiting.
    RequestInterstial(false);
}

void AdsIronSource::InterstitialAdRewardedEvent() {
    Log("Ads - IronSource interstitial rewarded");
    OnInterstitialRewareded.Invoke();
}

// ---- Rewarded videos

bool AdsIronSource::IsRewardVideoAvailable() {
    // Asks the network at the moment of the call, whereas IsRewardVideoReady only tells whether
    // set-up succeeded.
    return IronSource::Agent().isRewardedVideoAvailable();
}

void AdsIronSource::ShowRewardVideo() {
    if (!IronSource::Agent().isRewardedVideoAvailable()) {
        // Raised before ShowRewardVideo returns, so the caller must have its callbacks and state
        // in place before calling. Nothing is loaded or retried here.
        OnRewardedVideoAdShowFailed.Invoke();
        return;
    }
    try {
        IronSource::Agent().showRewardedVideo();
    } catch (const std::exception&) {
        OnRewardedVideoAdShowFailed.Invoke();
    }
}

void AdsIronSource::RewardedVideoAdOpenedEvent() {
    Log("Ads - IronSource rewarded video opened");
    OnRewardVideoOpened.Invoke();
}

void AdsIronSource::RewardedVideoAdClosedEvent() {
    Log("Ads - IronSource rewarded video closed");
    OnRewardVideoClosed.Invoke();
}

void AdsIronSource::RewardedVideoAvailabilityChangedEvent(bool available) {
    Log("Ads - IronSource rewarded video ready = " + Text(available));
    // The event carries no value, so a listener that needs the new state has to ask
    // IsRewardVideoAvailable.
    OnRewardedVideoAvailabilityChanged.Invoke();
}

void AdsIronSource::RewardedVideoAdStartedEvent() {
    Log("Ads - IronSource rewarded video started");
    OnRewardedVideoAdStarted.Invoke();
}

void AdsIronSource::RewardedVideoAdEndedEvent() {
    Log("Ads - IronSource rewarded video ended");
    OnRewardedVideoAdEnded.Invoke();
}

void AdsIronSource::RewardedVideoAdRewardedEvent(IronSourcePlacement placement) {
    Log("Ads - IronSource rewarded video rewarded: amount = " + std::to_string(placement.getRewardAmount()) +
        " name = " + placement.getRewardName());
    // Amount and name go no further than the log; what the player receives is decided by the
    // listeners.
    OnRewardedVideoAdRewarded.Invoke();
}

void AdsIronSource::RewardedVideoAdShowFailedEvent(IronSourceError error) {
    Log("Ads - IronSource rewarded video failed, code :  " + Describe(error));
    OnRewardedVideoAdShowFailed.Invoke();
}

void AdsIronSource::RewardedVideoAdClickedEvent(IronSourcePlacement) {
    Log("Ads - IronSource rewarded video clicked");
    OnRewardedVideoAdClicked.Invoke();
}

// ---- Banners

void AdsIronSource::ShowbannerAds(const AdsBannerSize& size, AdsBannerPosition position) {
    ShowBanner(size, position, nullptr);
}

void AdsIronSource::ShowBannerAdsPlacement(const AdsBannerSize& size, AdsBannerPosition position,
                                           const std::string& placementName) {
    ShowBanner(size, position, &placementName);
}

// A null placementName selects the call without a placement. The pointer is used only during this
// call, so it may refer to the caller's argument.
void AdsIronSource::ShowBanner(const AdsBannerSize& size, AdsBannerPosition position,
                               const std::string* placementName) {
    Log("[AdsIronSource] show banner");
    IronSourceBannerSize bannerSize(size.Width(), size.Height());
    // Any position other than TOP is placed at the bottom.
    auto where =
        position == AdsBannerPosition::TOP ? IronSourceBannerPosition::TOP : IronSourceBannerPosition::BOTTOM;
    try {
        if (placementName)
            IronSource::Agent().loadBanner(bannerSize, where, *placementName);
        else
            IronSource::Agent().loadBanner(bannerSize, where);
    } catch (const std::exception&) {
        // Covers a loadBanner call that throws; a banner that does load is reported later, through
        // BannerAdLoadedEvent.
        OnBannerAdLoadFailed.Invoke();
    }
}

void AdsIronSource::HideBannerAds() {
    IronSource::Agent().hideBanner();
}

void AdsIronSource::DestroyBannerAds() {
    IronSource::Agent().destroyBanner();
}

void AdsIronSource::BannerAdLoadedEvent() {
    Log("Ads - IronSource banner loaded");
    OnBannerAdLoaded.Invoke();
}

void AdsIronSource::BannerAdClickedEvent() {
    Log("Ads - IronSource banner click");
    OnBannerAdClicked.Invoke();
}

void AdsIronSource::BannerAdLeftApplicationEvent() {
    Log("Ads - IronSource banner left");
    OnBannerAdLeftApplication.Invoke();
}

void AdsIronSource::BannerAdScreenDismissedEvent() {
    Log("Ads - IronSource banner dissmiss");
    OnBannerAdScreenDismissed.Invoke();
}

void AdsIronSource::BannerAdScreenPresentedEvent() {
    Log("Ads - IronSource banner present");
    OnBannerAdScreenPresented.Invoke();
}

}  // namespace Quorvale::Utils
