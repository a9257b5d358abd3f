#pragma once
#include <cmath>
#include <cstdint>

#include "engine/math/Mathf.h"

namespace Engine {

// Shape of a tween's progress over its duration. The formulas are the usual Penner eases.
enum class Ease : std::uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
};

// The ease every tweener starts with; sequences start linear.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

namespace detail {

// The overshoot of the Back eases (about 10 %).
inline constexpr float kBack = 1.70158f;

}  // namespace detail

// Eased progress for a linear progress t in [0, 1]: 0 at 0 and 1 at 1; the Back eases overshoot.
// Inline: the tween frame pass calls it once per tween.
inline float EaseValue(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Mathf::PI / 2.0f);
        case Ease::OutSine:
            return std::sin(t * Mathf::PI / 2.0f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(Mathf::PI * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InBack:
            return t * t * ((detail::kBack + 1.0f) * t - detail::kBack);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((detail::kBack + 1.0f) * u + detail::kBack) + 1.0f;
        }
        case Ease::InOutBack: {
            constexpr float s = detail::kBack * 1.525f;
            float u = 2.0f * t;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
    }
    return t;
}

}  // namespace Engine
