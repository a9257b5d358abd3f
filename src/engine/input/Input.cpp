/*
 * Answers static input queries from the InputSystem of the current runtime, looked up anew on each
 * call, so no input state lives here.
 */
#include "engine/input/Input.h"

#include <stdexcept>

#include "engine/input/InputSystem.h"

namespace Engine {

namespace {

InputSystem& System() {
    return Runtime::Current().System<InputSystem>();
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return System().buttonDown(button);
}

bool Input::GetMouseButton(int button) {
    return System().button(button);
}

bool Input::GetMouseButtonUp(int button) {
    return System().buttonUp(button);
}

Vector3 Input::mousePosition() {
    return Vector3(System().pointerPosition(), 0.0f);
}

int Input::touchCount() {
    return static_cast<int>(System().touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = System().touches();
    // Compared as int before the cast, since a negative index would become a huge unsigned one.
    if (index < 0 || index >= static_cast<int>(touches.size()))
        throw std::out_of_range("Touch index out of bounds");
    // Returned as a copy, so the caller's touch does not change when the list does.
    return touches[static_cast<std::size_t>(index)];
}

bool Input::GetKeyDown(KeyCode key) {
    return System().keyDown(key);
}

bool Input::GetKey(KeyCode key) {
    return System().key(key);
}

bool Input::GetKeyUp(KeyCode key) {
    return System().keyUp(key);
}

}  // namespace Engine
