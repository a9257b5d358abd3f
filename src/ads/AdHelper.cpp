/*
 * Shows interstitials, rewarded videos and banners through a list of ad providers and tells
 * callers whether an ad was watched or failed. Start-up reaches Initialize through a hook set in
 * Awake; once the providers have reported in, the ready ones fill two lists, and a request goes to
 * the first entry. Provider events return to handlers that share the current callbacks, provider
 * indexes and flags with the request methods. Time-outs cover silent providers: a rewarded video
 * that does not open gives way to an interstitial carrying the same callbacks. A newly accepted
 * interstitial or rewarded request silences the previous one of its kind.
 */
#include "ads/AdHelper.h"

#include <algorithm>
#include <utility>

#include "ads/AdsIronSource.h"
#include "ads/AdsLog.h"
#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "sdk/common/EventLog.h"
#include "services/Development.h"
#include "services/startup/GameInitialManager.h"

namespace Quorvale::Utils {

namespace {

using AdsLog::Log;
using AdsLog::Text;

// The provider's name, or nothing past the end of the list.
std::string NameAt(const std::vector<std::shared_ptr<AdsProvider>>& providers, int index) {
    if (index < 0 || index >= static_cast<int>(providers.size())) return "";
    return providers[index]->Name();
}

// The failure handlers step a provider index forward without a bound, so it can rest past the end
// of its list; it is tested here before it is used to pick a provider.
bool Within(const std::vector<std::shared_ptr<AdsProvider>>& providers, int index) {
    return index >= 0 && index < static_cast<int>(providers.size());
}

// "granted" or "failed": what the rewarded request `number` of this run answered its caller.
void NoteAnswer(int number, RewardType type, const char* answer) {
    // The callback wrappers made in ShowRewardVideo write this just before they run the caller's
    // callback, so a request leaves at most one such record, and none for an outcome whose
    // callback was empty.
    Sdk::EventLog::Current()->Append({{"sdk", "game"},
                                      {"type", "ad_answer"},
                                      {"unit", "rewardedVideo"},
                                      {"request", number},
                                      {"answer", answer},
                                      {"reward_name", AdHelper::ConvertTypeReward(type)}});
}

}  // namespace

// ---- Creation and set-up

AdHelper* AdHelper::Instance() {
    // Callers must test the result: without a live helper this logs an error and returns null.
    if (!instance) {
        Engine::Debug::LogError("Adhelper instance is null, is this an error?");
        return nullptr;
    }
    return instance.get();
}

bool AdHelper::CanShowInterstitial() {
    Instance();
    return true;
}

void AdHelper::Awake() {
    // The first helper stays in charge. A second one destroys itself and leaves before it can
    // replace the instance or the start-up hook.
    if (instance && instance.get() != this) {
        Engine::Destroy(*this);
        return;
    }
    instance = this;
    // Start-up lives below the ads and reaches the coordinator through this.
    GameInitialManager::startAdCoordinator = [](const std::string& appKey, UserPropertiesTracker* tracker) {
        // The helper is looked up when the hook runs instead of being captured, so the hook holds
        // no pointer of its own to a helper that may be gone.
        if (AdHelper* helper = Instance()) helper->Initialize(appKey, tracker);
    };
}

void AdHelper::Attach(AdsProvider::AdsEvent& event, void (AdHelper::*handler)()) {
    // The listener holds a Ref and tests it on every event, so a provider that outlives this
    // helper does not call into a destroyed object.
    event.AddListener([self = Engine::Ref<AdHelper>(this), handler] {
        if (self) (self.get()->*handler)();
    });
}

void AdHelper::Initialize(const std::string& keyIronsource,
                          UserPropertiesTracker* /*userPropertiesTracker*/) {
    // Set-up runs once; a later call returns here, whatever key it brings.
    if (initialized) return;
    initialized = true;
    if (!adsProvidersMap.empty()) return;
    if (std::ranges::find(adsProviders, AdsIronSource::NAME) != adsProviders.end())
        adsProvidersMap[AdsIronSource::NAME] = std::make_shared<AdsIronSource>();
    // The map is complete and the count is zero before any provider starts, so one that reports in
    // during this loop is measured against the full number.
    nInitializedAdsProviders = 0;
    for (auto& [name, provider] : adsProvidersMap) {
        AdsProvider& p = *provider;
        Attach(p.OnInitialized, &AdHelper::OnAdsProviderInitialized);
        Attach(p.OnInterstitialRequest, &AdHelper::OnInterstitialRequest);
        Attach(p.OnInterstitialRequestFailed, &AdHelper::OnInterstitialFailed);
        Attach(p.OnInterstitialRequestSuccess, &AdHelper::OnInterstitialRequestSuccess);
        Attach(p.OnInterstitialShowSuccess, &AdHelper::OnInterstitialShowSuccess);
        Attach(p.OnInterstitialShowFailed, &AdHelper::OnInterstitialShowFailed);
        Attach(p.OnInterstitialClosed, &AdHelper::OnInterstitialClosed);
        Attach(p.OnInterstitialRewareded, &AdHelper::OnInterstitialRewareded);
        Attach(p.OnInterstitialClicked, &AdHelper::OnInterstitialClicked);
        Attach(p.OnRewardVideoOpened, &AdHelper::OnRewardVideoOpened);
        Attach(p.OnRewardVideoClosed, &AdHelper::OnRewardVideoClosed);
        Attach(p.OnRewardedVideoAvailabilityChanged, &AdHelper::OnRewardedVideoAvailabilityChanged);
        Attach(p.OnRewardedVideoAdStarted, &AdHelper::OnRewardedVideoAdStarted);
        Attach(p.OnRewardedVideoAdEnded, &AdHelper::OnRewardedVideoAdEnded);
        // This event can grant the reward by itself. OnRewardedVideoAdEnded merely marks the video
        // as watched, and the grant then follows when the video closes.
        Attach(p.OnRewardedVideoAdRewarded, &AdHelper::OnRewardVideoWatched);
        Attach(p.OnRewardedVideoAdShowFailed, &AdHelper::OnRewardedVideoAdShowFailed);
        Attach(p.OnRewardedVideoAdClicked, &AdHelper::OnRewardVideoClicked);
        Attach(p.OnBannerOpen, &AdHelper::OnBannerOpen);
        Attach(p.OnBannerWatched, &AdHelper::OnBannerWatched);
        Attach(p.OnBannerAdLoaded, &AdHelper::OnBannerAdLoaded);
        Attach(p.OnBannerAdClicked, &AdHelper::OnBannerAdClicked);
        Attach(p.OnBannerAdLoadFailed, &AdHelper::OnBannerAdLoadFailed);
        Attach(p.OnBannerAdLeftApplication, &AdHelper::OnBannerAdLeftAppApplication);
        Attach(p.OnBannerAdScreenDismissed, &AdHelper::OnBannerAdScreenDismissed);
        Attach(p.OnBannerAdScreenPresented, &AdHelper::OnBannerAdScreenPresented);
        // Started after the handlers are attached, so that events raised during the provider's
        // initialization are heard.
        StartCoroutine(provider->Initialize(keyIronsource, nullptr));
    }
    // The time-out handles start out as routines never started: stopping them does nothing.
    TimeOutRewardAdsRoutine = {};
    TimeOutIntertitialRoutine = {};
}

void AdHelper::OnAdsProviderInitialized() {
    ++nInitializedAdsProviders;
    // The lists are built when the last provider reports: with two providers the first report
    // makes the count 1 and returns, the second makes it 2 and goes on. This relies on one report
    // from each provider.
    if (nInitializedAdsProviders < static_cast<int>(adsProvidersMap.size())) return;
    // Walks the configured names, not the map, so the lists keep the configured order and entry 0
    // is the first configured provider that was ready. One that is not ready at this moment stays
    // out of the list.
    for (const std::string& name : adsProviders) {
        auto found = adsProvidersMap.find(name);
        if (found == adsProvidersMap.end()) {
            Log("Ads - Ads provider " + name + " won't be used");
            continue;
        }
        if (found->second->IsInterstitialReady()) interstitialProviders.push_back(found->second);
        if (found->second->IsRewardVideoReady()) rewardVideoProviders.push_back(found->second);
    }
}

void AdHelper::OnApplicationPause(bool paused) {
    for (auto& [name, provider] : adsProvidersMap) provider->OnApplicationPaused(paused);
}

// ---- Interstitials

void AdHelper::ShowInterstitial(Callback successCallback, Callback failCallback, ClickShowAdsType kind) {
    Log("Ads - Trigger interstitial");
    EventFullAds_Enter();

    // The callbacks of the request this one replaces must never run again, wherever copies of them went.
    if (interstitialRequest) interstitialRequest->current = false;
    auto request = interstitialRequest = std::make_shared<Request>();
    // Ties a callback to this request: once a newer request clears the current flag, stored copies
    // do nothing. An empty callback stays empty, so that the later tests for a callback still
    // work.
    auto bound = [request](Callback callback) -> Callback {
        if (!callback) return {};
        return [request, callback = std::move(callback)] {
            if (request->current) callback();
        };
    };
    clickShowAdsType = kind;
    onIntertitialFailed = bound(std::move(failCallback));
    onIntertitialWatched = bound(std::move(successCallback));
    indexIntertitialAdsRetry = 0;

    // Without this stop the earlier request's time-out would keep running and use up the new
    // request's retries.
    StopCoroutine(TimeOutIntertitialRoutine);
    // Started before the provider is asked, so that a success reported from inside
    // ShowInterstitial finds this routine in the handle and can stop it.
    TimeOutIntertitialRoutine = StartCoroutine(TimeOutIntertitial());

    if (interstitialProviders.empty()) {
        Log("Ads - There is no interstitial provider");
        return;
    }
    EventFullAds_Click();
    EventFullAds_Request();
    // Reset before the call because OnInterstitialFailed steps on from this index to choose the
    // next provider.
    iInterstitalProvider = 0;
    interstitialProviders[0]->ShowInterstitial();
    EventFullAds_User_All_Show();
}

// Re-asks every 3 seconds and gives up after the fourth re-ask. Without any provider it asks nobody,
// and still gives up in time, so that the caller hears of the failure.
Engine::Routine AdHelper::TimeOutIntertitial() {
    co_await Engine::WaitForSeconds{3.0f};
    // Remembered before the provider is asked, because events raised during that call may run a
    // callback that makes a new request.
    auto request = interstitialRequest;
    ++indexIntertitialAdsRetry;
    iInterstitalProvider = 0;
    if (!interstitialProviders.empty()) interstitialProviders[0]->ShowInterstitial();
    if (interstitialRequest != request) co_return;  // a newer request took over and runs its own time-out
    // The count was raised before this test. With a limit of 3, the counts 1, 2 and 3 start
    // another wait and 4 falls through to the failure, about 12 seconds after the request.
    if (indexIntertitialAdsRetry <= NumberRetryIntertitial) {
        // The new routine replaces the handle, so the show and close handlers stop the wait now
        // pending and not the one ending here.
        TimeOutIntertitialRoutine = StartCoroutine(TimeOutIntertitial());
        co_return;
    }
    EventFullAds_Fail_Load();
    indexIntertitialAdsRetry = 0;
    // Runs a copy, since the callback may make a new request that replaces the stored one.
    if (Callback failed = onIntertitialFailed) failed();
}

void AdHelper::OnInterstitialFailed() {
    Log("Ads - Cannot open interstitial from ");
    indexTimeout = 0;
    ++iInterstitalProvider;
    StopCoroutine(TimeOutRewardAdsRoutine);
    if (!Within(interstitialProviders, iInterstitalProvider)) return;
    Log("Ads - Try to open interstitial from " + NameAt(interstitialProviders, iInterstitalProvider));
    interstitialProviders[iInterstitalProvider]->ShowInterstitial();
    if (Callback failed = onIntertitialFailed) {
        // The callback may destroy this helper, so the Ref is tested before another member is
        // used.
        Engine::Ref<AdHelper> self(this);
        failed();
        if (self) EventFullAds_Fail_Load();
    }
}

void AdHelper::OnInterstitialRequest() {
    Log("Ads - OnInterstitialRequest");
    EventFullAds_Request_Fail("Request fail");
}

void AdHelper::OnInterstitialRequestSuccess() {
    Log("Ads - OnInterstitialRequestSuccess");
    EventFullAds_Request_Finish();
}

void AdHelper::OnInterstitialShowSuccess() {
    Log("Ads - OnInterstitialShowSuccess");
    // An ad that is showing needs no more re-asks; left running, the time-out could report a
    // failure while the player watches.
    StopCoroutine(TimeOutIntertitialRoutine);
    adOnScreen = true;
    EventFullAds_Show(clickShowAdsType);
}

void AdHelper::OnInterstitialShowFailed() {
    Log("Ads - OnInterstitialShowFailed");
    StopCoroutine(TimeOutIntertitialRoutine);
    adOnScreen = false;
    EventFullAds_Fail_Load();
}

// Closing counts as having watched: the success callback runs here and not when the ad appears.
// For an interstitial that stands in for a rewarded video, this is what grants the reward.
void AdHelper::OnInterstitialClosed() {
    Log("Ads - OnInterstitialClosed");
    StopCoroutine(TimeOutIntertitialRoutine);
    adOnScreen = false;
    if (Within(interstitialProviders, iInterstitalProvider)) EventFullAds_Finish(clickShowAdsType);
    // A copy: the callback may make a new request, which replaces the stored one.
    if (Callback watched = onIntertitialWatched) watched();
}

void AdHelper::OnInterstitialRewareded() {
    Log("Ads - OnInterstitialRewareded");
}

void AdHelper::OnInterstitialClicked() {
    Log("Ads - OnInterstitialClicked");
}

// Asks the first provider directly, with no new request, callbacks or time-out. Closing the ad
// still runs the success callback the last request stored, if that request is current.
void AdHelper::TestInterstitial() {
    if (interstitialProviders.empty()) {
        Log("Ads - There is no interstitial provider");
        return;
    }
    iInterstitalProvider = 0;
    interstitialProviders[0]->ShowInterstitial();
}

// ---- Rewarded videos

void AdHelper::ShowRewardVideo(RewardType type, Callback onWatched, Callback onFailed) {
    clickShowAdsType = ClickShowAdsType::RewardVideoAds;
    EventVideoAds_Enter();
    // While a video is being opened or shown, a further request is dropped: its callbacks are not
    // stored and the pending request keeps its own.
    if (openingRewardVideo) return;

    // Copies of the old callbacks may still sit in an interstitial request that stood in for the
    // video; clearing the flag silences those too.
    if (rewardRequest) rewardRequest->current = false;
    auto request = rewardRequest = std::make_shared<Request>();
    int number = ++rewardRequests;
    // Both wrappers share one request object, so the first outcome to arrive sets the answered
    // flag and the other then does nothing: after "granted", a late failure is neither logged nor
    // passed on.
    auto once = [request, number, type](Callback callback, const char* answer) -> Callback {
        if (!callback) return {};
        return [request, number, type, answer, callback = std::move(callback)] {
            if (!request->current || request->answered) return;
            request->answered = true;
            NoteAnswer(number, type, answer);
            callback();
        };
    };
    onRewardVideoFailed = once(std::move(onFailed), "failed");
    onRewardVideoWatched = once(std::move(onWatched), "granted");
    typeReward = type;
    videoWatched = false;
    // The late wait works on the stored callbacks, so one left from the previous video would clear
    // this request's success callback and report it as failed.
    StopCoroutine(lateRewardRoutine);

    if (rewardVideoProviders.empty()) {
        Log("Ads - There is no rewarded video provider");
        return;
    }
    // Set before the provider is asked: if the video fails inside that call,
    // OnRewardedVideoAdShowFailed falls back to an interstitial only while this flag is set.
    openingRewardVideo = true;
    OpenRewardVideoFromFirstProvider();
    ++indexTimeout;
    StopCoroutine(TimeOutRewardAdsRoutine);
    TimeOutRewardAdsRoutine = StartCoroutine(TimeOutRewardAds(indexTimeout));
}

void AdHelper::OpenRewardVideoFromFirstProvider() {
    if (rewardVideoProviders.empty()) return;
    EventVideoAds_Click(typeReward);
    Log("Ads - Opening rewarded video from " + NameAt(rewardVideoProviders, 0));
    iRewardVideoProvider = 0;
    rewardVideoProviders[0]->ShowRewardVideo();
}

// Gives the provider 3 seconds to open the video. The opened, ended, rewarded and closed handlers
// stop this routine; if none did, the request passes to an interstitial.
Engine::Routine AdHelper::TimeOutRewardAds(int generation) {
    indexTimeout = generation;
    co_await Engine::WaitForSeconds{3.0f};
    // A different number means this wait is out of date: a newer request has raised it, or
    // OnInterstitialFailed has set it to 0, which no request uses since each raises the number
    // first.
    if (generation != indexTimeout) co_return;
    Log("Ads - Loading rewarded video time out " + Text(openingRewardVideo) + " isOpen " +
        Text(openingRewardVideo) + " callback " + (onRewardVideoFailed ? "Action" : ""));
    EventFullAds_Request_Fail("Time out");
    if (!openingRewardVideo) co_return;
    if (onRewardVideoFailed) {
        EventVideoAds_Fail_Load();
        // The interstitial receives the reward request's own wrapped callbacks: closing it answers
        // "granted", its time-out answers "failed", and the shared answered flag still lets one of
        // them through.
        ShowInterstitial(onRewardVideoWatched, onRewardVideoFailed,
                         ClickShowAdsType::NoRewardCallIntertitial);
    }
    // Clearing the flag lets the next ShowRewardVideo through and keeps a late failure event from
    // starting a second fallback.
    openingRewardVideo = false;
}

void AdHelper::OnRewardedVideoAdShowFailed() {
    Log("Ads - Cannot open rewarded video from " + NameAt(rewardVideoProviders, iRewardVideoProvider));
    // Tries the providers in list order. With two, a failure of entry 0 asks entry 1, and a
    // failure of entry 1 makes the index 2, which ends the search and leads to the interstitial.
    ++iRewardVideoProvider;
    if (Within(rewardVideoProviders, iRewardVideoProvider)) {
        Log("Ads - Try to open rewarded video from " + NameAt(rewardVideoProviders, iRewardVideoProvider));
        rewardVideoProviders[iRewardVideoProvider]->ShowRewardVideo();
        return;
    }
    // The time-out may already have passed this request to an interstitial and cleared the flag;
    // nothing is left to do then.
    if (!openingRewardVideo) return;
    EventVideoAds_Fail_Load();
    FallBackToInterstitial();
    openingRewardVideo = false;
}

void AdHelper::FallBackToInterstitial() {
    // A copy: each request below may change the list's owner's state, never the list.
    auto providers = interstitialProviders;
    for (auto& provider : providers) {
        if (provider->IsInterstitialReady()) {
            ShowInterstitial(onRewardVideoWatched, onRewardVideoFailed,
                             ClickShowAdsType::NoRewardCallIntertitial);
        } else {
            // Stopping the previous wait first leaves at most one pending, however many providers
            // are not ready.
            StopCoroutine(loadingRewardVideoRoutine);
            loadingRewardVideoRoutine = StartCoroutine(LoadingRewardVideoWait());
        }
    }
}

Engine::Routine AdHelper::LoadingRewardVideoWait() {
    co_await Engine::WaitForSeconds{10.0f};
    Log("Ads - Loading rewarded video time out 20 ");
    // Skipped when another request is already opening a video. This attempt uses the callbacks and
    // reward type stored at that moment and starts no time-out, and the flag stays clear until
    // OnRewardVideoOpened sets it.
    if (!openingRewardVideo) OpenRewardVideoFromFirstProvider();
}

void AdHelper::OnRewardVideoOpened() {
    Log("Ads - OnRewardVideoOpened");
    // Set again because the video may open after the time-out cleared it, or from the delayed
    // attempt that did not set it; OnRewardVideoWatched needs it to accept the reward.
    openingRewardVideo = true;
    videoWatched = false;
    adOnScreen = true;
    StopCoroutine(TimeOutRewardAdsRoutine);
    EventVideoAds_Show(typeReward, clickShowAdsType);
}

void AdHelper::OnRewardVideoClosed() {
    Log("Ads - OnRewardVideoClosed");
    StopCoroutine(TimeOutRewardAdsRoutine);
    adOnScreen = false;
    openingRewardVideo = false;
    // Order matters here. If the reward came first, the success callback has already been taken
    // and nothing runs twice; if the video merely ended, the callback runs below; if neither
    // happened, the late wait begins.
    if (!videoWatched) {
        // Closed before the network said it was watched (a skip): only a late reward can still grant.
        if (onRewardVideoWatched) {
            StopCoroutine(lateRewardRoutine);
            lateRewardRoutine = StartCoroutine(LateRewardWait());
        }
        return;
    }
    // The request ends before the caller hears of it, so that a request the callback makes stands.
    if (Callback watched = std::exchange(onRewardVideoWatched, nullptr)) watched();
}

Engine::Routine AdHelper::LateRewardWait() {
    co_await Engine::WaitForSeconds{LateRewardSeconds};
    Log("Ads - Rewarded video closed before it was watched: no reward");
    // Cleared before the failure callback runs, because that callback may make a new request whose
    // success callback would otherwise be wiped.
    onRewardVideoWatched = nullptr;
    if (Callback failed = onRewardVideoFailed) failed();
}

void AdHelper::OnRewardedVideoAvailabilityChanged() {
    Log("Ads - OnRewardedVideoAvailabilityChanged");
}

void AdHelper::OnRewardedVideoAdStarted() {
    Log("Ads - OnRewardedVideoAdStarted");
    EventVideoAds_Show(typeReward, clickShowAdsType);
}

void AdHelper::OnRewardedVideoAdEnded() {
    Log("Ads - OnRewardedVideoAdEnded");
    StopCoroutine(TimeOutRewardAdsRoutine);
    videoWatched = true;
    EventVideoAds_End();
}

void AdHelper::OnRewardVideoWatched() {
    Log("Ads - on reward video watched " + NameAt(rewardVideoProviders, iRewardVideoProvider));
    StopCoroutine(TimeOutRewardAdsRoutine);
    videoWatched = true;
    bool late = lateRewardRoutine.running();  // the video was closed a moment ago, before its reward
    // A reward counts while the video is open or during the late wait after closing; at other
    // times it is ignored. For example, close then reward within the wait still grants, but a
    // reward after the wait has reported failure does not.
    if (!openingRewardVideo && !late) return;
    // The late wait would otherwise run out and take the failure path after the reward was given.
    StopCoroutine(lateRewardRoutine);
    openingRewardVideo = false;
    skipNextInterstitial = true;
    // Reward type and kind are copied because the callback may start a new request that overwrites
    // both, while the finish event must describe the video just watched.
    RewardType reward = typeReward;
    ClickShowAdsType kind = clickShowAdsType;
    // Taking the callback out of its field leaves nothing for OnRewardVideoClosed to run when the
    // close event follows.
    Callback watched = std::exchange(onRewardVideoWatched, nullptr);
    Engine::Ref<AdHelper> self(this);
    if (watched) watched();
    if (self) EventVideoAds_Finish(reward, kind);
}

void AdHelper::OnRewardVideoClicked() {
    Log("Ads - OnRewardVideoClicked");
    EventVideoAds_Click(typeReward);
}

// Asks the providers anew on each call, but covers just those that were ready when the lists were
// built.
bool AdHelper::RewardVideoAvailable() const {
    return std::ranges::any_of(rewardVideoProviders, [](auto& p) { return p->IsRewardVideoAvailable(); });
}

// The map keeps ownership of the provider, so the caller must not delete the pointer; an unknown
// name gives null.
AdsProvider* AdHelper::GetAdsProvider(const std::string& name) const {
    auto found = adsProvidersMap.find(name);
    return found == adsProvidersMap.end() ? nullptr : found->second.get();
}

// Judged by whether the provider has an interstitial ready at this moment, so the answer can
// change over time; an unknown name gives false.
bool AdHelper::IsAdsProviderInitialized(const std::string& name) const {
    AdsProvider* provider = GetAdsProvider(name);
    return provider && provider->IsInterstitialReady();
}

// ---- Banners

void AdHelper::ShowBannerAds(const AdsBannerSize& /*type*/, AdsBannerPosition position, Callback onWatched,
                             Callback onFailed) {
    ShowBanner(position, nullptr, std::move(onWatched), std::move(onFailed));
}

void AdHelper::ShowBannerAdsPlacement(const AdsBannerSize& /*type*/, AdsBannerPosition position,
                                      const std::string& placement, Callback onWatched, Callback onFailed) {
    ShowBanner(position, &placement, std::move(onWatched), std::move(onFailed));
}

// Banners come from the first rewarded-video provider. Without one, the caller hears at once that no
// banner can be shown, as it would from a provider whose banner failed to load.
void AdHelper::ShowBanner(AdsBannerPosition position, const std::string* placement, Callback onWatched,
                          Callback onFailed) {
    // Banners have no request object: the new callbacks simply replace the old ones, and later
    // banner events go to the newest caller.
    onBannerWatched = std::move(onWatched);
    onBannerFailed = std::move(onFailed);
    iRewardVideoProvider = 0;
    if (rewardVideoProviders.empty()) {
        Log("Ads - There is no banner provider");
        if (Callback failed = onBannerFailed) failed();
        return;
    }
    // The size given to the two public methods is not used; the provider is asked for 350 by 100.
    AdsBannerSize size(350, 100);
    if (placement)
        rewardVideoProviders[0]->ShowBannerAdsPlacement(size, position, *placement);
    else
        rewardVideoProviders[0]->ShowbannerAds(size, position);
}

// Hiding and the readiness check address entry 0, the same provider ShowBanner asks.
void AdHelper::HideBannerAds() {
    if (!rewardVideoProviders.empty()) rewardVideoProviders[0]->HideBannerAds();
}

bool AdHelper::IsBannerReady() {
    return !rewardVideoProviders.empty() && rewardVideoProviders[0]->IsBannerReady();
}

// The callback stays stored, unlike a rewarded one, so it runs again for each such event until
// another banner request replaces it.
void AdHelper::OnBannerWatched() {
    if (Callback watched = onBannerWatched) watched();
}

void AdHelper::OnBannerAdLoaded() {
    EventBannerAds_Show();
}

void AdHelper::OnBannerAdClicked() {
    Log("Ads - OnBannerAdClicked");
    EventBannerAds_Click();
}

// Reports each failed load to the same caller, since the callback is copied and not taken out.
void AdHelper::OnBannerAdLoadFailed() {
    if (Callback failed = onBannerFailed) failed();
}

}  // namespace Quorvale::Utils
