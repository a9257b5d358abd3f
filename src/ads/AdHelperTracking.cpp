// The coordinator's ad event tracking: one analytics event per step of a request, and the per-user
// counters of eight of them.
#include "ads/AdHelper.h"

#include <optional>

#include "services/AnalyticService.h"
#include "services/UserPropertiesTracker.h"

namespace Quorvale::Utils {

namespace {

// Adds 1 to one of the tracker's per-user ad counters, once the event is sent.
template <class Counter>
void Count(Counter counter) {
    // Without a live tracker the count is skipped, while the event before it has already gone out.
    if (UserPropertiesTracker* tracker = UserPropertiesTracker::Instance()) counter(*tracker);
}

}  // namespace

// Null data leaves the optional empty, so the event goes out with no parameters. Otherwise the
// parameters are copied here, which lets callers pass the address of a local or of the shared map
// and reuse it as soon as the call returns.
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
    // Reached by a value that has no case above. With no default case, compilers can warn when a
    // new reward type is left out of the switch.
    return "";
}

std::string AdHelper::ConvertTypeClick(ClickShowAdsType clickShowAdsType) {
    switch (clickShowAdsType) {
        case ClickShowAdsType::IntertitialAds:
            return "Intertitial";
        // The reported text differs from the enumerator here: RewardVideoAds is sent as
        // "RewardAds" and IntertitialAds as "Intertitial". Renaming an enumerator must not change
        // these strings, or the same kind of ad would appear under two values in analytics.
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
    // The key is "Error" with a capital, unlike the lower-case "reward" key of the video events.
    // The error text is passed on unchanged.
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
    // A click carries only the reward, so it builds its own one-entry list and leaves the shared
    // map alone.
    Sdk::AnalyticEventData params{{"reward", ConvertTypeReward(rewardType)}};
    SendAdEvent("videoads_click", &params);
    Count([](UserPropertiesTracker& tracker) { tracker.AddRewardVideoClickCount(); });
}

// The two rewarded-video events with a reward and a kind reuse the coordinator's map.
const Sdk::AnalyticEventData* AdHelper::VideoAdParams(RewardType rewardType, ClickShowAdsType kind) {
    // Emptying the list first keeps it at two entries; without this, the second event would carry
    // four. The reserved capacity survives the clear. The returned pointer refers to the member
    // itself, so its contents last only until the next call, which is enough because SendAdEvent
    // copies them.
    allParamsDics.clear();
    allParamsDics.emplace_back("reward", ConvertTypeReward(rewardType));
    allParamsDics.emplace_back("ClickType", ConvertTypeClick(kind));
    return &allParamsDics;
}

void AdHelper::EventVideoAds_Show(RewardType rewardType, ClickShowAdsType kind) {
    SendAdEvent("videoads_show", VideoAdParams(rewardType, kind));
    Count([](UserPropertiesTracker& tracker) { tracker.AddRewardVideoShowCount(); });
}

void AdHelper::EventVideoAds_End() {
    SendAdEvent("videoads_end", nullptr);
}

void AdHelper::EventVideoAds_Finish(RewardType rewardType, ClickShowAdsType kind) {
    // For Ruby and RewardVideoAds the parameters are reward = "Ruby" and ClickType = "RewardAds".
    // If an interstitial stood in, only the kind passed by the caller tells the two apart.
    SendAdEvent("videoads_finish", VideoAdParams(rewardType, kind));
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
