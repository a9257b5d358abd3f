#pragma once

namespace Quorvale::Utils {

// What a rewarded video is for; carried into the ad events.
enum class RewardType : int { Ruby = 0, Energy = 1, Continue = 2, MultiplyRewards = 3, Custom = 4 };

}  // namespace Quorvale::Utils
