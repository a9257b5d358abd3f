#pragma once
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace Engine {

// The input of this frame, as captured at its start (InputSystem feeds it). Mouse button 0 is the primary
// pointer: the first touch while fingers are on the screen, else the left mouse button.
class Input {
public:
    // Pressed in this frame, held in this frame, released in this frame.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    // The primary pointer in pixels, origin at the bottom-left corner; z is 0.
    static Vector3 mousePosition();

    static int touchCount();
    // Throws std::out_of_range for an index not below touchCount().
    static Touch GetTouch(int index);

    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
};

}  // namespace Engine
