#pragma once
#include <string_view>

// Names of the network's ad units, as given to init.
struct IronSourceAdUnits {
    static constexpr std::string_view INTERSTITIAL = "interstitial";
    static constexpr std::string_view REWARDED_VIDEO = "rewardedVideo";
    static constexpr std::string_view BANNER = "banner";
};
