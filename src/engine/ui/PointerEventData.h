#pragma once
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

// What a pointer event handler is told: where the pointer is and what it pressed. Positions in screen
// pixels, origin at the bottom-left corner.
struct PointerEventData {
    Vector2 position{0.0f};
    // Movement since the previous event of this press.
    Vector2 delta{0.0f};
    Vector2 pressPosition{0.0f};
    // The object under the pointer (the raycast hit), and the one that took the press.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    bool dragging = false;
    bool eligibleForClick = false;
};

}  // namespace Engine::UI
