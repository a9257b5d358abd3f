#pragma once
#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"

namespace Engine {
class InputSystem;
}

namespace Web {

class Canvas;

// Feeds the browser's pointer, touch and keyboard events on the canvas to the engine's input: the left
// mouse button and touches are the primary pointer (in drawing-buffer pixels, origin bottom-left),
// keys feed the keyboard (Escape is the back key). Events arrive between frames on the main thread and
// are queued by the input system for the next frame.
class WebInput {
public:
    WebInput(Canvas& canvas, Engine::InputSystem& input);
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // The key of a KeyboardEvent's `code` ("KeyA", "ArrowLeft", "Escape"); None for keys the game
    // does not read.
    static Engine::KeyCode ToKeyCode(std::string_view code);

    // A press of the primary pointer since the last call, for the host's drop-down lists.
    bool TakePress(Engine::Vector2& at);

    // A point of the canvas in CSS pixels from its top-left, in drawing-buffer pixels from the bottom-left.
    Engine::Vector2 ToPixels(double cssX, double cssY) const;

    // The event handlers (html5.h's callbacks, given `this`).
    void Mouse(int type, double x, double y, int button);
    void Touch(int type, int finger, double x, double y);
    // True when the browser should not act on the key itself.
    bool Key(bool down, std::string_view code, bool repeat);

private:
    Canvas& canvas_;
    Engine::InputSystem& input_;
    bool pressed_ = false;
    Engine::Vector2 pressAt_{0.0f};
};

}  // namespace Web
