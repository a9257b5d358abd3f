#pragma once
#include <SDL_events.h>

#include <string>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace Engine {
class InputSystem;
}

namespace Desktop {

class Window;

// Turns SDL's events into the engine's input and the host's window actions: the left mouse button and
// touches feed the pointer (in drawable pixels, origin bottom-left), keys feed the keyboard (Escape is
// the back key), F11 and Alt+Enter toggle fullscreen.
class EventPump {
public:
    struct Result {
        bool quit = false;
        bool resized = false;
        // Focus lost (true) or found again (false), when it changed.
        int focusChange = -1;
        // Files dropped on the window.
        std::vector<std::string> dropped;
    };

    explicit EventPump(Window& window) : window_(window) {}

    // Handles every pending event.
    Result Pump(Engine::InputSystem& input);
    void Handle(const SDL_Event& event, Engine::InputSystem& input, Result& result);

    static Engine::KeyCode ToKeyCode(SDL_Keycode key);
    // A point of the window (points, origin top-left) in drawable pixels, origin bottom-left.
    Engine::Vector2 ToPixels(int x, int y) const;

    // A press of the primary pointer seen in the last Pump, for the host's drop-down lists.
    bool pressed() const { return pressed_; }
    Engine::Vector2 pressPosition() const { return pressPosition_; }

private:
    Window& window_;
    bool pressed_ = false;
    Engine::Vector2 pressPosition_{0.0f};
};

}  // namespace Desktop
