/*
 * Turns html5.h events into calls on the engine's input system. The constructor registers three
 * free callbacks with `this` as their user data; each casts it back and forwards to Mouse, Touch
 * or Key, and the destructor unregisters them. Pointer positions pass through ToPixels first, and
 * key codes through ToKeyCode. Left-button presses and touch starts are also latched in one slot,
 * which TakePress empties, so a host can poll for them separately from the engine's input.
 */
#include "web/WebInput.h"

#include <emscripten/html5.h>

#include <array>
#include <utility>

#include "engine/input/InputSystem.h"
#include "web/Canvas.h"

namespace Web {

using Engine::KeyCode;

namespace {

constexpr const char* kTarget = "#canvas";

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    static_cast<WebInput*>(user)->Mouse(type, e->targetX, e->targetY, e->button);
    // Mouse events keep their default (focus, text selection off by the page's style).
    return EM_FALSE;
}

// One event lists several fingers, so only those flagged as changed are forwarded; a resting
// finger would otherwise begin or end again with another finger's event.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* input = static_cast<WebInput*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (t.isChanged) input->Touch(type, static_cast<int>(t.identifier), t.targetX, t.targetY);
    }
    // No scrolling, zooming or the mouse events a browser makes of touches.
    return EM_TRUE;
}

// Passes the physical key's `code`, which does not depend on the keyboard layout. Returning
// EM_TRUE suppresses the browser's default action.
EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    return static_cast<WebInput*>(user)->Key(type == EMSCRIPTEN_EVENT_KEYDOWN, e->code, e->repeat) ? EM_TRUE
                                                                                                   : EM_FALSE;
}

}  // namespace

// The browser side keeps the raw `this`, so the object must stay at one address until its
// destructor runs.
WebInput::WebInput(Canvas& canvas, Engine::InputSystem& input) : canvas_(canvas), input_(input) {
    emscripten_set_mousedown_callback(kTarget, this, EM_TRUE, OnMouse);
    // Moves and releases on the whole page: a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_TRUE, OnMouse);
    // The canvas is enough here: a touch keeps reporting to the element it began on, even after
    // sliding off it.
    emscripten_set_touchstart_callback(kTarget, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kTarget, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kTarget, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kTarget, this, EM_TRUE, OnTouch);
    // Listening on the window catches keys whichever element of the page has the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
}

WebInput::~WebInput() {
    // Drops every html5.h handler of the program, including those registered outside this class.
    emscripten_html5_remove_all_event_listeners();
}

KeyCode WebInput::ToKeyCode(std::string_view code) {
    // Relies on the letter, digit and F-key enumerators each being consecutive: "KeyC" gives A +
    // 2.
    auto offset = [](KeyCode first, char c, char from) {
        return static_cast<KeyCode>(static_cast<int>(first) + (c - from));
    };
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return offset(KeyCode::A, code[3], 'A');
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return offset(KeyCode::Alpha0, code[5], '0');
    // "F10" gives 1 * 10 + 0 = 10, hence F1 + 9; "F13" fails the range check and ends as None.
    if ((code.size() == 2 || code.size() == 3) && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
        int n = code.size() == 2 ? code[1] - '0' : (code[1] - '0') * 10 + (code[2] - '0');
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
    }
    static constexpr std::array<std::pair<std::string_view, KeyCode>, 15> kNamed{{
        {"Escape", KeyCode::Escape},
        {"BrowserBack", KeyCode::Escape},
        {"Enter", KeyCode::Return},
        {"NumpadEnter", KeyCode::Return},
        {"Space", KeyCode::Space},
        {"Backspace", KeyCode::Backspace},
        {"Tab", KeyCode::Tab},
        {"ArrowLeft", KeyCode::LeftArrow},
        {"ArrowRight", KeyCode::RightArrow},
        {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow},
        {"ShiftLeft", KeyCode::LeftShift},
        {"ShiftRight", KeyCode::RightShift},
        {"ControlLeft", KeyCode::LeftControl},
        {"ControlRight", KeyCode::RightControl},
    }};
    for (const auto& [name, key] : kNamed)
        if (name == code) return key;
    return KeyCode::None;
}

// Reading clears the latch, so a press is reported once; `at` is left alone when there is none.
// Two presses between calls leave only the later position.
bool WebInput::TakePress(Engine::Vector2& at) {
    if (!pressed_) return false;
    pressed_ = false;
    at = pressAt_;
    return true;
}

// Scales first, then flips y: with scale 2 and a buffer 1200 high, (100, 50) becomes (200, 1100).
Engine::Vector2 WebInput::ToPixels(double cssX, double cssY) const {
    double scale = canvas_.pixelScale();
    return {static_cast<float>(cssX * scale), static_cast<float>(canvas_.height() - cssY * scale)};
}

void WebInput::Mouse(int type, double x, double y, int button) {
    Engine::Vector2 at = ToPixels(x, y);
    // Moves before the button changes, so a press or release happens at the event's own position.
    input_.MoveMouse(at);
    // The browser numbers the buttons left, middle, right; the engine left, right, middle.
    int engineButton = button == 0 ? 0 : button == 2 ? 1 : button == 1 ? 2 : -1;
    // Other buttons map to -1 and only move the pointer.
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && engineButton >= 0) {
        input_.PressMouseButton(engineButton);
        if (engineButton == 0) {
            pressed_ = true;
            pressAt_ = at;
        }
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && engineButton >= 0) {
        input_.ReleaseMouseButton(engineButton);
    }
}

void WebInput::Touch(int type, int finger, double x, double y) {
    Engine::Vector2 at = ToPixels(x, y);
    switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            input_.BeginTouch(finger, at);
            pressed_ = true;
            pressAt_ = at;
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            input_.MoveTouch(finger, at);
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
            input_.EndTouch(finger);
            break;
        default:
            input_.CancelTouch(finger);
            break;
    }
}

bool WebInput::Key(bool down, std::string_view code, bool repeat) {
    KeyCode key = ToKeyCode(code);
    if (key == KeyCode::None) return false;
    // Auto-repeats do not press again, but still reach the return below, so a held arrow does not
    // scroll the page.
    if (!repeat) {
        if (down)
            input_.PressKey(key);
        else
            input_.ReleaseKey(key);
    }
    // No scrolling by the arrows, the space bar or Backspace; the browser's own keys (F5, F11, Tab)
    // keep working.
    return key == KeyCode::LeftArrow || key == KeyCode::RightArrow || key == KeyCode::UpArrow ||
           key == KeyCode::DownArrow || key == KeyCode::Space || key == KeyCode::Backspace;
}

}  // namespace Web
