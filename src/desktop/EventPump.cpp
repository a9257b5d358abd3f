/*
 * Drains SDL's event queue once a frame and passes mouse, touch and key events to the engine's
 * input system. What the host itself must act on, such as quitting, a new size, a focus change or
 * dropped files, is gathered in the Result instead. Positions are converted from SDL's top-left
 * origin to drawable pixels with a bottom-left origin before they are passed on. The latest
 * primary press is also remembered until the next Pump, so the host can read it between pumping
 * and stepping the game.
 */
#include "desktop/EventPump.h"

#include <SDL.h>

#include "desktop/Window.h"
#include "engine/input/InputSystem.h"

namespace Desktop {

using Engine::KeyCode;

// Letters, digits and function keys are mapped by their distance from the first of the range, so
// KeyCode must keep each range consecutive and in SDL's order: SDLK_c is 2 past SDLK_a and gives
// KeyCode::A + 2. Keys with no counterpart here give None, which Handle drops.
KeyCode EventPump::ToKeyCode(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            return KeyCode::None;
    }
}

// Scales first, then flips y against the drawable height. At scale 2 and a height of 1440, the
// point (10, 20) becomes (20, 1400).
Engine::Vector2 EventPump::ToPixels(int x, int y) const {
    float scale = window_.pixelScale();
    return {static_cast<float>(x) * scale,
            static_cast<float>(window_.drawableHeight()) - static_cast<float>(y) * scale};
}

EventPump::Result EventPump::Pump(Engine::InputSystem& input) {
    Result result;
    // Cleared before the queue is read, so a press is reported for one frame only. With several
    // presses in one frame the last one's position is kept.
    pressed_ = false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event, input, result);
    return result;
}

void EventPump::Handle(const SDL_Event& event, Engine::InputSystem& input, Result& result) {
    switch (event.type) {
        case SDL_DROPFILE:
            if (event.drop.file) {
                result.dropped.emplace_back(event.drop.file);
                // SDL allocates the file name for the receiver of the event, so it is released
                // once the copy is made.
                SDL_free(event.drop.file);
            }
            break;
        case SDL_QUIT:
            result.quit = true;
            break;
        case SDL_WINDOWEVENT:
            // SIZE_CHANGED comes for resizes made by the program as well as by the user.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) result.resized = true;
            // 1 is lost, 0 is regained, and -1 stays when neither happened. If both arrive in one
            // pump, the later one decides.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) result.focusChange = 1;
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) result.focusChange = 0;
            break;
        case SDL_MOUSEMOTION:
            // SDL also reports touches as mouse motion; those are skipped, since the finger events
            // below already carry them.
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                input.MoveMouse(ToPixels(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches come as touches, not as the mouse SDL makes of them.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                         : event.button.button == SDL_BUTTON_RIGHT  ? 1
                         : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                    : -1;
            // Further buttons, such as the side ones, are ignored before they can move the
            // pointer.
            if (button < 0) break;
            Engine::Vector2 at = ToPixels(event.button.x, event.button.y);
            // The pointer is moved before the button changes, so that the press or release lands
            // where the event happened even if no motion event came first.
            input.MoveMouse(at);
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                input.PressMouseButton(button);
                if (button == 0) {
                    pressed_ = true;
                    pressPosition_ = at;
                }
            } else {
                input.ReleaseMouseButton(button);
            }
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window from its top-left corner, so
            // they are scaled by the drawable size and y is flipped: 0.25 down a height of 800 is
            // 600 from the bottom.
            Engine::Vector2 at(event.tfinger.x * static_cast<float>(window_.drawableWidth()),
                               (1.0f - event.tfinger.y) * static_cast<float>(window_.drawableHeight()));
            auto finger = static_cast<int>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                input.BeginTouch(finger, at);
                // A touch counts as a primary press just as the left button does, whichever finger
                // it is.
                pressed_ = true;
                pressPosition_ = at;
            } else if (event.type == SDL_FINGERMOTION) {
                input.MoveTouch(finger, at);
            } else {
                input.EndTouch(finger);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            SDL_Keycode key = event.key.keysym.sym;
            bool down = event.type == SDL_KEYDOWN;
            // Key repeats are left out, or holding the keys would keep switching back and forth.
            // The break keeps this key press from the game, so Alt+Enter does not also press
            // Return.
            if (down && !event.key.repeat &&
                (key == SDLK_F11 ||
                 ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT)))) {
                window_.ToggleFullscreen();
                // Reported at once, so the host applies the new resolution before this frame is
                // stepped and drawn.
                result.resized = true;
                break;
            }
            KeyCode code = ToKeyCode(key);
            // A held key reaches the input system as a single press; the repeats SDL sends are
            // dropped.
            if (code == KeyCode::None || event.key.repeat) break;
            if (down)
                input.PressKey(code);
            else
                input.ReleaseKey(code);
            break;
        }
        default:
            break;
    }
}

}  // namespace Desktop
