/*
 * Derives a canvas's scale factor from the ratios of screen size to reference resolution, unless
 * the mode is constant.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine::UI {

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    match_ = Mathf::Clamp01(match);
}

float CanvasScaler::ScaleFactorFor(const Vector2& screenSize) const {
    if (mode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f)
        return 1.0f;
    float byWidth = screenSize.x / referenceResolution_.x;
    float byHeight = screenSize.y / referenceResolution_.y;
    switch (matchMode_) {
        case ScreenMatchMode::Expand:
            return std::min(byWidth, byHeight);
        case ScreenMatchMode::Shrink:
            return std::max(byWidth, byHeight);
        default:
            // Ratios 2 and 0.5 at match 0.5 have logarithms 1 and -1, which blend to 0 and so to
            // factor 1; a plain average would give 1.25.
            return std::exp2(Mathf::Lerp(std::log2(byWidth), std::log2(byHeight), match_));
    }
}

}  // namespace Engine::UI
