#include "ads/AdHelper.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "ads/AdsIronSource.h"
#include "ads/AdsLog.h"
#include "engine/core/Debug.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "services/AnalyticService.h"
#include "services/Development.h"
#include "services/UserPropertiesTracker.h"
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

bool Within(const std::vector<std::shared_ptr<AdsProvider>>& providers, int index) {
    return index >= 0 && index < static_cast<int>(providers.size());
}

}  // namespace

// ---- Creation and set-up

AdHelper* AdHelper::Instance() {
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
    if (instance && instance.get() != this) {
        Engine::Destroy(*this);
        return;
    }
    instance = this;
    // Start-up lives below the ads and reaches the coordinator through this.
    GameInitialManager::startAdCoordinator = [](const std::string& appKey, UserPropertiesTracker* tracker) {
        if (AdHelper* helper = Instance()) helper->Initialize(appKey, tracker);
    };
}

void AdHelper::Attach(AdsProvider::AdsEvent& event, void (AdHelper::*handler)()) {
    event.AddListener([self = Engine::Ref<AdHelper>(this), handler] {
        if (self) (self.get()->*handler)();
    });
}

void AdHelper::Initialize(const std::string& keyIronsource,
                          UserPropertiesTracker* /*userPropertiesTracker*/) {
    if (initialized) return;
    initialized = true;
    if (!adsProvidersMap.empty()) return;
    if (std::ranges::find(adsProviders, AdsIronSource::NAME) != adsProviders.end())
        adsProvidersMap[AdsIronSource::NAME] = std::make_shared<AdsIronSource>();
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
        StartCoroutine(provider->Initialize(keyIronsource, nullptr));
    }
    // The time-out handles start out as routines never started: stopping them does nothing.
    TimeOutRewardAdsRoutine = {};
    TimeOutIntertitialRoutine = {};
}

void AdHelper::OnAdsProviderInitialized() {
    ++nInitializedAdsProviders;
    if (nInitializedAdsProviders < static_cast<int>(adsProvidersMap.size())) return;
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

    StopCoroutine(TimeOutIntertitialRoutine);
    TimeOutIntertitialRoutine = StartCoroutine(TimeOutIntertitial());

    if (interstitialProviders.empty()) {
        Log("Ads - There is no interstitial provider");
        return;
    }
    EventFullAds_Click();
    EventFullAds_Request();
    iInterstitalProvider = 0;
    interstitialProviders[0]->ShowInterstitial();
    EventFullAds_User_All_Show();
}

// Re-asks every 3 seconds and gives up after the fourth re-ask. Without any provider it asks nobody,
// and still gives up in time, so that the caller hears of the failure.
Engine::Routine AdHelper::TimeOutIntertitial() {
    co_await Engine::WaitForSeconds{3.0f};
    auto request = interstitialRequest;
    ++indexIntertitialAdsRetry;
    iInterstitalProvider = 0;
    if (!interstitialProviders.empty()) interstitialProviders[0]->ShowInterstitial();
    if (interstitialRequest != request) co_return;  // a newer request took over and runs its own time-out
    if (indexIntertitialAdsRetry <= NumberRetryIntertitial) {
        TimeOutIntertitialRoutine = StartCoroutine(TimeOutIntertitial());
        co_return;
    }
    EventFullAds_Fail_Load();
    indexIntertitialAdsRetry = 0;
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
    StopCoroutine(TimeOutIntertitialRoutine);
    EventFullAds_Show(clickShowAdsType);
}

void AdHelper::OnInterstitialShowFailed() {
    Log("Ads - OnInterstitialShowFailed");
    StopCoroutine(TimeOutIntertitialRoutine);
    EventFullAds_Fail_Load();
}

void AdHelper::OnInterstitialClosed() {
    Log("Ads - OnInterstitialClosed");
    StopCoroutine(TimeOutIntertitialRoutine);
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
    if (openingRewardVideo) return;

    if (rewardRequest) rewardRequest->current = false;
    auto request = rewardRequest = std::make_shared<Request>();
    onRewardVideoFailed = !onFailed ? Callback{} : [request, onFailed = std::move(onFailed)] {
        if (request->current && !request->rewarded) onFailed();
    };
    onRewardVideoWatched = !onWatched ? Callback{} : [request, onWatched = std::move(onWatched)] {
        if (!request->current || request->rewarded) return;
        request->rewarded = true;
        onWatched();
    };
    typeReward = type;

    if (rewardVideoProviders.empty()) {
        Log("Ads - There is no rewarded video provider");
        return;
    }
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

Engine::Routine AdHelper::TimeOutRewardAds(int generation) {
    indexTimeout = generation;
    co_await Engine::WaitForSeconds{3.0f};
    if (generation != indexTimeout) co_return;
    Log("Ads - Loading rewarded video time out " + Text(openingRewardVideo) + " isOpen " +
        Text(openingRewardVideo) + " callback " + (onRewardVideoFailed ? "Action" : ""));
    EventFullAds_Request_Fail("Time out");
    if (!openingRewardVideo) co_return;
    if (onRewardVideoFailed) {
        EventVideoAds_Fail_Load();
        ShowInterstitial(onRewardVideoWatched, onRewardVideoFailed,
                         ClickShowAdsType::NoRewardCallIntertitial);
    }
    openingRewardVideo = false;
}

void AdHelper::OnRewardedVideoAdShowFailed() {
    Log("Ads - Cannot open rewarded video from " + NameAt(rewardVideoProviders, iRewardVideoProvider));
    ++iRewardVideoProvider;
    if (Within(rewardVideoProviders, iRewardVideoProvider)) {
        Log("Ads - Try to open rewarded video from " + NameAt(rewardVideoProviders, iRewardVideoProvider));
        rewardVideoProviders[iRewardVideoProvider]->ShowRewardVideo();
        return;
    }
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
            StopCoroutine(loadingRewardVideoRoutine);
            loadingRewardVideoRoutine = StartCoroutine(LoadingRewardVideoWait());
        }
    }
}

Engine::Routine AdHelper::LoadingRewardVideoWait() {
    co_await Engine::WaitForSeconds{10.0f};
    Log("Ads - Loading rewarded video time out 20 ");
    if (!openingRewardVideo) OpenRewardVideoFromFirstProvider();
}

void AdHelper::OnRewardVideoOpened() {
    Log("Ads - OnRewardVideoOpened");
    openingRewardVideo = true;
    StopCoroutine(TimeOutRewardAdsRoutine);
    EventVideoAds_Show(typeReward, clickShowAdsType);
}

void AdHelper::OnRewardVideoClosed() {
    Log("Ads - OnRewardVideoClosed");
    StopCoroutine(TimeOutRewardAdsRoutine);
    // The request ends before the caller hears of it, so that a request the callback makes stands.
    Callback watched = std::exchange(onRewardVideoWatched, nullptr);
    openingRewardVideo = false;
    if (watched) watched();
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
    EventVideoAds_End();
}

void AdHelper::OnRewardVideoWatched() {
    Log("Ads - on reward video watched " + NameAt(rewardVideoProviders, iRewardVideoProvider));
    StopCoroutine(TimeOutRewardAdsRoutine);
    if (!openingRewardVideo) return;
    openingRewardVideo = false;
    skipNextInterstitial = true;
    RewardType reward = typeReward;
    ClickShowAdsType kind = clickShowAdsType;
    Callback watched = std::exchange(onRewardVideoWatched, nullptr);
    Engine::Ref<AdHelper> self(this);
    if (watched) watched();
    if (self) EventVideoAds_Finish(reward, kind);
}

void AdHelper::OnRewardVideoClicked() {
    Log("Ads - OnRewardVideoClicked");
    EventVideoAds_Click(typeReward);
}

bool AdHelper::RewardVideoAvailable() const {
    return std::ranges::any_of(rewardVideoProviders, [](auto& p) { return p->IsRewardVideoAvailable(); });
}

AdsProvider* AdHelper::GetAdsProvider(const std::string& name) const {
    auto found = adsProvidersMap.find(name);
    return found == adsProvidersMap.end() ? nullptr : found->second.get();
}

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
    onBannerWatched = std::move(onWatched);
    onBannerFailed = std::move(onFailed);
    iRewardVideoProvider = 0;
    if (rewardVideoProviders.empty()) {
        Log("Ads - There is no banner provider");
        if (Callback failed = onBannerFailed) failed();
        return;
    }
    AdsBannerSize size(350, 100);
    if (placement)
        rewardVideoProviders[0]->ShowBannerAdsPlacement(size, position, *placement);
    else
        rewardVideoProviders[0]->ShowbannerAds(size, position);
}

void AdHelper::HideBannerAds() {
    if (!rewardVideoProviders.empty()) rewardVideoProviders[0]->HideBannerAds();
}

bool AdHelper::IsBannerReady() {
    return !rewardVideoProviders.empty() && rewardVideoProviders[0]->IsBannerReady();
}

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

void AdHelper::OnBannerAdLoadFailed() {
    if (Callback failed = onBannerFailed) failed();
}

}  // namespace Quorvale::Utils

namespace Quorvale::Utils {

// ---- Ad event tracking

namespace {

// Adds 1 to one of the tracker's per-user ad counters, once the event is sent.
template <class Counter>
void Count(Counter counter) {
    if (UserPropertiesTracker* tracker = UserPropertiesTracker::Instance()) counter(*tracker);
}

}  // namespace

void AdHelper::SendAdEvent(const char* name, const Sdk::AnalyticEventData* data) {
    std::optional<AnalyticEventData> eventData;
    if (data) eventData = *data;
    AnalyticService::Instance().LogEvent(name, eventData, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
}

std::string AdHelper::ConvertTypeReward(RewardType rewardType) {
    switch (rewardType) {
        case RewardType::Ruby:
            return "Ruby";
        case RewardType::Energy:
            return "Energy";
        case RewardType::Continue:
            return "Continue";
        case RewardType::MultiplyRewards:
            return "MultiplyRewards";
        case RewardType::Custom:
            return "Custom";
    }
    return "";
}

std::string AdHelper::ConvertTypeClick(ClickShowAdsType clickShowAdsType) {
    switch (clickShowAdsType) {
        case ClickShowAdsType::IntertitialAds:
            return "Intertitial";
        case ClickShowAdsType::RewardVideoAds:
            return "RewardAds";
        case ClickShowAdsType::NoRewardCallIntertitial:
            return "NoRewardCallIntertitial";
    }
    return "";
}

void AdHelper::EventFullAds_Enter() {
    SendAdEvent("fullads_enter", nullptr);
}

void AdHelper::EventFullAds_Click() {
    SendAdEvent("fullads_click", nullptr);
    Count([](UserPropertiesTracker& tracker) { tracker.AddInterstitialClickCount(); });
}

void AdHelper::EventFullAds_Request() {
    SendAdEvent("fullads_request", nullptr);
}

void AdHelper::EventFullAds_User_All_Show() {
    SendAdEvent("fullads_user_all_show", nullptr);
}

void AdHelper::EventFullAds_Request_Finish() {
    SendAdEvent("fullads_request_finish", nullptr);
}

void AdHelper::EventFullAds_Request_Fail(const std::string& error) {
    Sdk::AnalyticEventData params{{"Error", error}};
    SendAdEvent("fullads_request_fail", &params);
}

void AdHelper::EventFullAds_Show(ClickShowAdsType kind) {
    Sdk::AnalyticEventData params{{"ClickType", ConvertTypeClick(kind)}};
    SendAdEvent("fullads_show", &params);
    Count([](UserPropertiesTracker& tracker) { tracker.AddInterstitialShowCount(); });
}

void AdHelper::EventFullAds_Finish(ClickShowAdsType kind) {
    Sdk::AnalyticEventData params{{"ClickType", ConvertTypeClick(kind)}};
    SendAdEvent("fullads_finish", &params);
    Count([](UserPropertiesTracker& tracker) { tracker.AddInterstitialFinishCount(); });
}

void AdHelper::EventFullAds_Fail_Load() {
    SendAdEvent("fullads_fail_load", nullptr);
}

void AdHelper::EventVideoAds_Enter() {
    SendAdEvent("videoads_enter", nullptr);
}

void AdHelper::EventVideoAds_Click(RewardType rewardType) {
    Sdk::AnalyticEventData params{{"reward", ConvertTypeReward(rewardType)}};
    SendAdEvent("videoads_click", &params);
    Count([](UserPropertiesTracker& tracker) { tracker.AddRewardVideoClickCount(); });
}

void AdHelper::EventVideoAds_Show(RewardType rewardType, ClickShowAdsType kind) {
    allParamsDics.clear();
    allParamsDics.emplace_back("reward", ConvertTypeReward(rewardType));
    allParamsDics.emplace_back("ClickType", ConvertTypeClick(kind));
    SendAdEvent("videoads_show", &allParamsDics);
    Count([](UserPropertiesTracker& tracker) { tracker.AddRewardVideoShowCount(); });
}

void AdHelper::EventVideoAds_End() {
    SendAdEvent("videoads_end", nullptr);
}

void AdHelper::EventVideoAds_Finish(RewardType rewardType, ClickShowAdsType kind) {
    allParamsDics.clear();
    allParamsDics.emplace_back("reward", ConvertTypeReward(rewardType));
    allParamsDics.emplace_back("ClickType", ConvertTypeClick(kind));
    SendAdEvent("videoads_finish", &allParamsDics);
    Count([](UserPropertiesTracker& tracker) { tracker.AddRewardVideoFinishCount(); });
}

void AdHelper::EventVideoAds_Fail_Load() {
    SendAdEvent("videoads_fail_load", nullptr);
}

void AdHelper::EventBannerAds_Show() {
    SendAdEvent("bannerads_show", nullptr);
    Count([](UserPropertiesTracker& tracker) { tracker.AddBannerAdsShowCount(); });
}

void AdHelper::EventBannerAds_Click() {
    SendAdEvent("bannerads_click", nullptr);
    Count([](UserPropertiesTracker& tracker) { tracker.AddBannerAdsClickCount(); });
}

}  // namespace Quorvale::Utils
