/*
 * Turns held steering keys into a simulated pointer drag and remembers that the player has
 * steered. KeySteering::Update presses the pointer, moves it frame by frame and releases it, while
 * SteerHint watches the pointer and hides its object once the stored flag is set. Both set that
 * flag through NoteSteered.
 */
#include "app/KeySteering.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Math.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Screen.h"

using namespace Engine;

namespace {

constexpr const char* kSteeredKey = "playerSteered";
// A drag this share of the screen's width is steering, not a tap.
constexpr float kSteerDrag = 0.03f;

int HeldDirection() {
    bool right = Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D);
    bool left = Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A);
    // Opposite keys cancel to 0, which leaves the finger down but still.
    return (right ? 1 : 0) - (left ? 1 : 0);
}

}  // namespace

bool KeySteering::PlayerHasSteered() {
    return PlayerPrefs::GetInt(kSteeredKey) > 0;
}

void KeySteering::NoteSteered() {
    if (!PlayerHasSteered()) PlayerPrefs::SetInt(kSteeredKey, 1);
}

void KeySteering::Update() {
    auto& input = Runtime::Current().System<InputSystem>();
    bool anyKey = Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D) ||
                  Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A);
    if (!holding_) {
        if (!anyKey || input.button(0)) return;
        // The finger goes down where the pointer is, as a player's would.
        finger_ =
            Vector2(static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.4f);
        input.PressPointer(finger_);
        holding_ = true;
        return;
    }
    if (!anyKey) {
        input.ReleasePointer();
        holding_ = false;
        return;
    }
    float width = static_cast<float>(Screen::width());
    // On a 1000-pixel screen a 0.02 second frame moves the finger 0.7 * 1000 * 0.02 = 14 pixels,
    // held within the edges. Unscaled time keeps this speed when the game is slowed.
    finger_.x = std::fmin(width, std::fmax(0.0f, finger_.x + HeldDirection() * widthsPerSecond * width *
                                                                 Time::unscaledDeltaTime()));
    input.MovePointer(finger_);
    if (HeldDirection() != 0) NoteSteered();
}

void KeySteering::OnDisable() {
    // Disabled in mid-hold, it must lift the finger itself, or the pointer would stay pressed.
    if (!holding_) return;
    Runtime::Current().System<InputSystem>().ReleasePointer();
    holding_ = false;
}

void SteerHint::Update() {
    if (KeySteering::PlayerHasSteered()) {
        gameObject().SetActive(false);
        return;
    }
    // A drag across a share of the screen, while the round runs, is steering.
    float x = Input::mousePosition().x;
    // A 1000-pixel screen needs more than 30 pixels from the press, and a drag in a paused game
    // does not count.
    if (Input::GetMouseButtonDown(0)) {
        pressed_ = true;
        pressX_ = x;
    } else if (!Input::GetMouseButton(0)) {
        pressed_ = false;
    } else if (pressed_ && std::fabs(x - pressX_) > kSteerDrag * static_cast<float>(Screen::width()) &&
               Time::timeScale() > 0.0f) {
        KeySteering::NoteSteered();
    }
}
