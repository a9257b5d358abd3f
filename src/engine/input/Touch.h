#pragma once
#include "engine/math/Math.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in this frame. Positions in pixels, origin at the bottom-left corner.
struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    // Movement since the previous frame.
    Vector2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace Engine
