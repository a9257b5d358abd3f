/*
 * Holds the immutable result of one rewarded video, read through getters that hand out references
 * valid as long as the placement object itself.
 */
#pragma once
#include <string>
#include <utility>

// The placement a rewarded video played for, with the reward the network grants.
class IronSourcePlacement {
public:
    // Keeps the member initialisers below, so a default placement grants 1 "Reward" for
    // "DefaultRewardedVideo".
    IronSourcePlacement() = default;
    IronSourcePlacement(std::string placementName, std::string rewardName, int rewardAmount)
        : placementName_(std::move(placementName)),
          rewardName_(std::move(rewardName)),
          rewardAmount_(rewardAmount) {}

    const std::string& getPlacementName() const { return placementName_; }
    const std::string& getRewardName() const { return rewardName_; }
    int getRewardAmount() const { return rewardAmount_; }

private:
    std::string placementName_ = "DefaultRewardedVideo";
    std::string rewardName_ = "Reward";
    int rewardAmount_ = 1;
};
