#pragma once

namespace Engine {

// Shape of a tween's progress over its duration. The formulas are the usual Penner eases.
enum class Ease {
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

// Eased progress for a linear progress t in [0, 1]: 0 at 0 and 1 at 1; the Back eases overshoot.
float EaseValue(Ease ease, float t);

}  // namespace Engine
