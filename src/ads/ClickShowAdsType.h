#pragma once

namespace Quorvale::Utils {

// Why an ad is shown; carried into the ad events. NoRewardCallIntertitial: an interstitial shown in
// place of a rewarded video that could not be shown, whose success grants the reward.
enum class ClickShowAdsType : int { IntertitialAds = 0, RewardVideoAds = 1, NoRewardCallIntertitial = 2 };

}  // namespace Quorvale::Utils
