#pragma once

namespace Quorvale::Utils {

// Where a banner is placed.
enum class AdsBannerPosition : int { TOP = 1, BOTTOM = 2 };

}  // namespace Quorvale::Utils
